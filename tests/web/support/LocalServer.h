#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/web/WebRequests.h"

namespace kv::test {

// A cpp-httplib server on a free loopback port, running on its own thread for one test. It closes
// every connection after one answer so stopping it never waits on an idle keep-alive.
class LocalServer {
public:
    explicit LocalServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Drives the web layer as the frame loop would until `done` holds. The limit only keeps a broken
// test from hanging; it is not a speed check.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        WebRequests::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool PollUntilDone(const WebRequest& request) {
    return PollUntil([&request] { return request.isDone(); });
}

}  // namespace kv::test
