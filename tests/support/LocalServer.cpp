/*
 * Runs an HTTP server on a background thread for as long as the object lives, and gives tests a
 * loop that polls the web layer until a condition holds.
 */
#include "tests/support/LocalServer.h"

#include <httplib.h>

namespace kv::test {

LocalServer::LocalServer(const std::function<void(httplib::Server&)>& routes)
    : server_(std::make_unique<httplib::Server>()) {
    routes(*server_);
    server_->set_keep_alive_max_count(1);
    // Binding before the thread starts means port_ is known, and no longer changes, by the time
    // the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    server_->stop();
    thread_.join();
}

bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        WebRequests::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PollUntilDone(const WebRequest& request) {
    return PollUntil([&request] { return request.isDone(); });
}

}  // namespace kv::test
