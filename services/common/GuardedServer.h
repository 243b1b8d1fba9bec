// The HTTP server with its connections under control. One event-loop thread owns every connection
// while it waits for a request and while the request arrives (under deadlines and size caps); only
// a complete request takes a worker, which routes it through the server's handlers, writes the
// answer and gives a keep-alive connection back to the loop. So idle and slow clients cost no
// thread. Connections are capped in total and per address, idle keep-alive connections are closed,
// the listen backlog is the system's maximum, and a stop ends every connection within a grace.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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
    size_t workerThreads = 8;      // started at once
    size_t maxWorkerThreads = 64;  // the pool grows to this with requests in flight
};

class WorkerPool;

class GuardedServer : public httplib::Server {
public:
    // reason: "connections", "address-connections", "request-line", "headers", "body", "timeout"
    using RefusalObserver = std::function<void(const std::string& reason, const std::string& address)>;

    GuardedServer(ConnectionCaps caps, StreamLimits limits);
    ~GuardedServer() override;

    // Starts the event loop and the workers; call before listen_after_bind.
    void Start();
    // After listen_after_bind returned: waits for the connections to end, then for the workers.
    void Finish();
    size_t WorkerThreads() const;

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
    struct Connection;

    bool process_and_close_socket(socket_t sock) override;
    bool Admit(const std::string& address);
    void Release(const std::string& address);

    void Loop();
    void Wake();
    void Watch(Connection* connection);
    // Reads what arrived; hands the connection to a worker once its request is complete or refused.
    void OnReadable(Connection* connection, int64_t now);
    // Scans the bytes read so far; true when the request is ready for a worker.
    bool Scan(Connection* connection);
    void HandOver(Connection* connection, StreamRefusal atBufferEnd);
    void Serve(Connection* connection);
    void Forget(Connection* connection);  // leaves the loop's watch
    // Worker: back to the loop for the next request, or closed when the loop is gone.
    void GiveBack(Connection* connection);
    void Close(Connection* connection, bool linger);
    void CheckTimes(int64_t now);

    ConnectionCaps caps_;
    StreamLimits limits_;
    std::atomic<int64_t> stopAtMs_{0};
    std::atomic<size_t> open_{0};
    std::mutex mutex_;
    std::unordered_map<std::string, size_t> perAddress_;
    RefusalObserver onRefusal_;

    std::unique_ptr<WorkerPool> pool_;
    std::thread loop_;
    int epoll_ = -1;
    int wake_ = -1;
    std::mutex inboxMutex_;
    std::vector<Connection*> inbox_;  // new and given-back connections, under inboxMutex_
    bool loopDone_ = false;           // under inboxMutex_
    std::unordered_set<Connection*> watched_;  // loop thread only
    int64_t lastCheckMs_ = 0;
};

}  // namespace kv::services
