// The HTTP front of karvolin-services: a growing worker pool behind connection caps and request
// deadlines, TCP_NODELAY, one log line per request, /healthz and /metrics, and a stop that ends
// within a bounded grace even with slow clients.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace kv::services {

class GuardedServer;
class WorkerPool;

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int threads = 64;             // workers started at once; the pool grows with the requests in flight
    int maxConnections = 1024;    // open client connections at once; more are answered 503
    int maxConnectionsPerAddress = 128;
    int keepAliveMaxRequests = 10000;
    int keepAliveTimeoutSeconds = 5;
    int requestTimeoutSeconds = 10;  // a whole request, first byte to last
    size_t maxBodyBytes = 64 * 1024;
    size_t maxHeaderBytes = 16 * 1024;
    int maxHeaderCount = 64;
    std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For names the client
};

class HttpService {
public:
    explicit HttpService(HttpOptions options);
    ~HttpService();

    httplib::Server& Server();
    // Binds the listening socket; the port is known after this (useful with port 0).
    bool Bind(std::string* error);
    int Port() const { return port_; }
    int Backlog() const { return backlog_; }
    // /healthz answers 503 while this says storage is unreachable.
    void SetHealthCheck(std::function<bool()> healthy) { healthy_ = std::move(healthy); }
    // Serves until Stop(); blocks.
    void Run();
    void Stop();

private:
    void InstallCommonHandlers();

    HttpOptions options_;
    std::unique_ptr<GuardedServer> server_;
    std::function<bool()> healthy_;
    int port_ = 0;
    int backlog_ = 0;
    std::mutex runMutex_;
    bool stopRequested_ = false, runEntered_ = false;  // under runMutex_
    std::atomic<bool> runReturned_{false};
};

}  // namespace kv::services
