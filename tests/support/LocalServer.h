#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/web/WebRequests.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kv::test {

// A cpp-httplib server on a free loopback port, running on its own thread for one test. It closes
// every connection after one answer so stopping it never waits on an idle keep-alive. A test that
// sets routes includes <httplib.h> itself; the rest never parse it.
class LocalServer {
public:
    explicit LocalServer(const std::function<void(httplib::Server&)>& routes);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// Drives the web layer as the frame loop would until `done` holds. The limit only keeps a broken
// test from hanging; it is not a speed check.
bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20));
bool PollUntilDone(const WebRequest& request);

}  // namespace kv::test
