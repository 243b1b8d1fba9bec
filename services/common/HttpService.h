// The HTTP front of karvolin-services: a thread pool sized for keep-alive clients, TCP_NODELAY,
// one log line per request, /healthz, and a clean stop from another thread.
#pragma once

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace kv::services {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    // Each keep-alive connection holds a worker while it is open, so the pool must exceed the
    // number of clients expected at once.
    int threads = 64;
    int keepAliveMaxRequests = 10000;
    int keepAliveTimeoutSeconds = 5;
    size_t maxBodyBytes = 64 * 1024;
};

class HttpService {
public:
    explicit HttpService(HttpOptions options);
    ~HttpService();

    httplib::Server& Server();
    // Binds the listening socket; the port is known after this (useful with port 0).
    bool Bind(std::string* error);
    int Port() const { return port_; }
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

private:
    void InstallCommonHandlers();

    HttpOptions options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

}  // namespace kv::services
