// The HTTP server with its connections under control: each connection is served through a
// ConnectionStream (deadlines and size caps), connections are capped in total and per address,
// idle keep-alive connections are closed, the listen backlog is the system's maximum, and a stop
// ends every connection within a bounded grace.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/common/ConnectionStream.h"

namespace kv::services {

struct ConnectionCaps {
    size_t maxConnections = 1024;
    size_t maxPerAddress = 128;  // trusted proxies are exempt
    int keepAliveMaxRequests = 10000;
    int64_t keepAliveIdleMs = 5'000;
    int64_t firstRequestWaitMs = 5'000;  // a new connection that says nothing is closed after this
    std::vector<std::string> trustedProxies;
};

class GuardedServer : public httplib::Server {
public:
    // reason: "connections", "address-connections", "request-line", "headers", "body", "timeout"
    using RefusalObserver = std::function<void(const std::string& reason, const std::string& address)>;

    GuardedServer(ConnectionCaps caps, StreamLimits limits);

    // Raises the listen backlog of the bound socket to the system's maximum; answers the backlog.
    int RaiseBacklog();
    // Connections stop taking requests; reads and writes in flight get a short grace.
    void BeginStop();
    size_t OpenConnections() const { return open_.load(std::memory_order_relaxed); }
    void OnRefusal(RefusalObserver observer) { onRefusal_ = std::move(observer); }
    void Refused(const std::string& reason, const std::string& address) const;

    // The client's address: the peer, or when the peer is a trusted proxy the nearest address in
    // X-Forwarded-For that is not itself a trusted proxy.
    std::string ClientAddress(const std::string& peer, const std::string& forwardedFor) const;
    bool IsTrustedProxy(const std::string& address) const;

private:
    bool process_and_close_socket(socket_t sock) override;
    bool Admit(const std::string& address);
    void Release(const std::string& address);

    ConnectionCaps caps_;
    StreamLimits limits_;
    std::atomic<int64_t> stopAtMs_{0};
    std::atomic<size_t> open_{0};
    std::mutex mutex_;
    std::unordered_map<std::string, size_t> perAddress_;
    RefusalObserver onRefusal_;
};

}  // namespace kv::services
