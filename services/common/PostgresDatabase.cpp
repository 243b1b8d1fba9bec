/*
 * Routes each SQL call to a libpq connection: the one a transaction has bound to the calling
 * thread, or else one borrowed from the pool for that call. Query and Execute meet in Run, which
 * like QueryMany goes through OnConnection, where the choice is made. The thread-local bindings
 * link Transaction to the calls its work makes, so that work must issue its SQL on the same
 * thread. The mutex guards only the idle list and the open count; SQL runs outside it.
 */
#include "services/common/PostgresDatabase.h"

#include <algorithm>
#include <utility>

#include "services/common/PostgresConnection.h"

namespace kv::services {

namespace {

// Holds a plain pointer because Transaction owns the connection and removes this entry before
// giving it back.
struct Binding {
    const PostgresDatabase* db;
    PostgresConnection* connection;
};

// Transactions in progress on this thread, one per database.
thread_local std::vector<Binding> bindings;

}  // namespace

// At least one connection is allowed: with a pool size of zero Borrow would wait forever.
PostgresDatabase::PostgresDatabase(const std::string& url, size_t poolSize)
    : url_(url), poolSize_(std::max<size_t>(1, poolSize)) {
    // The first connection at once, so a wrong address fails the start rather than the first request.
    GiveBack(Borrow());
}

PostgresDatabase::~PostgresDatabase() = default;

size_t PostgresDatabase::OpenConnections() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::unique_ptr<PostgresConnection> PostgresDatabase::Borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || open_ < poolSize_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }
    // The slot is claimed before the lock is released, so other threads cannot push the pool past
    // poolSize_ while this one is still connecting.
    ++open_;
    lock.unlock();
    try {
        return std::make_unique<PostgresConnection>(url_);
    } catch (...) {
        lock.lock();
        --open_;
        // The slot is free again, so a waiting thread may try to open a connection of its own.
        returned_.notify_one();
        throw;
    }
}

void PostgresDatabase::GiveBack(std::unique_ptr<PostgresConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

PostgresConnection* PostgresDatabase::Bound() const {
    for (const Binding& binding : bindings)
        if (binding.db == this) return binding.connection;
    return nullptr;
}

template <class Use>
auto PostgresDatabase::OnConnection(Use use) {
    if (PostgresConnection* bound = Bound()) return use(*bound);
    auto connection = Borrow();
    try {
        auto answer = use(*connection);
        GiveBack(std::move(connection));
        return answer;
    } catch (...) {
        // Given back after an error too, or the pool would lose this slot for good.
        GiveBack(std::move(connection));
        throw;
    }
}

std::vector<SqlRow> PostgresDatabase::Run(std::string_view sql, const std::vector<SqlValue>& params,
                                          int64_t* changed) {
    return OnConnection([&](PostgresConnection& connection) { return connection.Run(sql, params, changed); });
}

std::vector<std::vector<SqlRow>> PostgresDatabase::QueryMany(std::string_view sql,
                                                             const std::vector<std::vector<SqlValue>>& paramLists) {
    return OnConnection([&](PostgresConnection& connection) { return connection.RunMany(sql, paramLists); });
}

std::vector<SqlRow> PostgresDatabase::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    return Run(sql, params, nullptr);
}

int64_t PostgresDatabase::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    int64_t changed = 0;
    Run(sql, params, &changed);
    return changed;
}

void PostgresDatabase::Transaction(const std::function<void()>& work) {
    // A unit of work inside another one on this thread joins it.
    if (Bound()) {
        // Only the outermost call commits or rolls back; an exception from here travels up to it.
        work();
        return;
    }
    auto connection = Borrow();
    PostgresConnection* raw = connection.get();
    auto unbind = [this] {
        std::erase_if(bindings, [this](const Binding& binding) { return binding.db == this; });
    };
    try {
        raw->Begin();
        bindings.push_back({this, raw});
        work();
        // Once unbound, later statements on this thread cannot reach a connection that another
        // thread may have borrowed by then.
        unbind();
        raw->Commit();
    } catch (...) {
        unbind();
        try {
            // A rollback that fails with a DatabaseError is swallowed, so the caller receives the
            // error that ended the work.
            if (raw->InTransaction()) raw->Rollback();
        } catch (const DatabaseError&) {
        }
        GiveBack(std::move(connection));
        throw;
    }
    GiveBack(std::move(connection));
}

}  // namespace kv::services
