/*
 * Keeps one LISTEN session alive and delivers its notifications. The constructor connects on the
 * caller's thread, then starts Loop, which from then on is the only user of conn_ until the
 * destructor has joined it. A null conn_ is the signal that drives recovery: Loop drops a broken
 * session, and its next round connects again and calls onResync_. Both callbacks run on the
 * listener thread, so a slow one delays later notices and the shutdown.
 */
#include "services/common/PostgresListener.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>

#include "services/common/Database.h"
#include "services/common/ServiceLog.h"

namespace kv::services {

namespace {

// Also bounds how long an idle Loop takes to notice stopping_.
constexpr int kPollMs = 200;
constexpr auto kReconnectPause = std::chrono::milliseconds(500);

std::string ListenerErrorText(pg_conn* conn) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// Folds upper case to lower and turns other characters into underscores: prefix "p_" with schema
// "Main-1" gives "p_main_1". The cut at 63 matches PostgreSQL's usual limit for identifiers.
std::string PostgresListener::ChannelOf(const std::string& prefix, const std::string& schema) {
    // Only characters that need no quoting, so the name is the same however it is written.
    std::string channel = prefix;
    for (char c : schema) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        channel += plain ? c : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : '_');
    }
    return channel.substr(0, 63);
}

PostgresListener::PostgresListener(std::string url, std::string channel, OnMessage onMessage, OnResync onResync)
    : url_(std::move(url)), channel_(std::move(channel)), onMessage_(std::move(onMessage)),
      onResync_(std::move(onResync)) {
    Connect();
    thread_ = std::thread(&PostgresListener::Loop, this);
}

PostgresListener::~PostgresListener() {
    // The order matters: Loop uses conn_ until it has been joined, so the session is closed last.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    Drop();
}

void PostgresListener::Drop() {
    // PQfinish accepts null, so dropping twice is harmless; Loop does that when Connect has
    // already cleaned up.
    PQfinish(conn_);
    conn_ = nullptr;
}

void PostgresListener::Connect() {
    conn_ = PQconnectdb(url_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The text is copied first because libpq's message goes away with the connection.
        std::string message = ListenerErrorText(conn_);
        Drop();
        throw DatabaseError("cannot connect to PostgreSQL to listen: " + message);
    }
    // The channel is our own constant name, made of plain characters only (ChannelOf).
    const std::string listen = "LISTEN \"" + channel_ + "\"";
    PGresult* result = PQexec(conn_, listen.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) {
        std::string message = ListenerErrorText(conn_);
        Drop();
        throw DatabaseError("LISTEN: " + message);
    }
}

void PostgresListener::Loop() {
    while (!stopping_) {
        if (!conn_) {
            try {
                Connect();
                ServiceLog::Line("storage: listening again for changes of other instances");
                // Reading afresh comes after LISTEN, so a change committed in between is read here
                // or arrives as a notice. If it throws, the new session is dropped too, which
                // makes the next round resync again.
                onResync_();
            } catch (const std::exception& e) {
                // Not caught up: listen and read afresh once more after a pause.
                ServiceLog::Line(std::string("storage: ") + e.what());
                Drop();
                std::this_thread::sleep_for(kReconnectPause);
            }
            continue;
        }
        pollfd waiting{PQsocket(conn_), POLLIN, 0};
        // Covers both a timeout and an interrupted wait; either way stopping_ is checked again.
        if (::poll(&waiting, 1, kPollMs) <= 0) continue;
        if (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK) {
            ServiceLog::Line("storage: change listener lost its connection: " + ListenerErrorText(conn_));
            Drop();
            continue;
        }
        while (PGnotify* notice = PQnotifies(conn_)) {
            std::string payload = notice->extra ? notice->extra : "";
            PQfreemem(notice);
            // An exception leaving the thread would end the process, so a failed notice is logged
            // and the next one still gets its turn.
            try {
                onMessage_(payload);
            } catch (const std::exception& e) {
                ServiceLog::Line(std::string("storage: change notice not applied: ") + e.what());
            }
        }
    }
}

}  // namespace kv::services
