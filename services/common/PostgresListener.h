// Waits on a dedicated PostgreSQL connection for notifications of one channel and hands each
// payload to a callback on its own thread. A lost connection is opened again; what was sent
// meanwhile is gone, so the owner is then told to read everything afresh.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct pg_conn;

namespace kv::services {

class PostgresListener {
public:
    using OnMessage = std::function<void(const std::string& payload)>;
    using OnResync = std::function<void()>;

    // Listens before it returns (throws DatabaseError when it cannot), so nothing committed after
    // the constructor is missed.
    PostgresListener(std::string url, std::string channel, OnMessage onMessage, OnResync onResync);
    ~PostgresListener();
    PostgresListener(const PostgresListener&) = delete;
    PostgresListener& operator=(const PostgresListener&) = delete;

    // The channel name of this connection's schema: writers and listeners on one schema meet there.
    static std::string ChannelOf(const std::string& prefix, const std::string& schema);

private:
    void Connect();
    void Loop();
    void Drop();

    const std::string url_, channel_;
    OnMessage onMessage_;
    OnResync onResync_;
    pg_conn* conn_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace kv::services
