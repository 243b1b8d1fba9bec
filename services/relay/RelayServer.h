#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kv::relay {

struct RelayOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 5055;  // 0 picks a free port (tests)
    std::string gameVersion = "v1.0";
    // A peer silent this long is dropped; a racer whose game died loses within seconds.
    uint32_t peerTimeoutMs = 4000;
    size_t maxPeers = 256;           // greeted peers at most
    // Defences against peers that hold slots or flood the lobby.
    uint32_t helloDeadlineMs = 3000;   // a peer that has not said hello by then is dropped
    size_t maxPendingPeers = 64;       // connected but not greeted; past it the oldest is dropped
    size_t maxPeersPerAddress = 16;    // connections from one IP address
    double roomOpsPerSecond = 4;       // create, join, leave and open/close requests of one peer...
    double roomOpsBurst = 16;          // ...with this many at once
    uint32_t lobbyUpdateMs = 250;      // the lobby's room list is sent at most this often
    size_t maxQueuedPerPeer = 4096;    // messages waiting for one peer; past it it is dropped as too slow
    std::function<void(std::string_view)> log;  // one line per event; standard error when empty
};

// The rooms relay: one ENet host, rooms in memory, forwarding of calls, creations and the stream.
// Single-threaded: the owner calls Service() in a loop.
class RelayServer {
public:
    RelayServer();
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    bool Start(RelayOptions options, std::string* error);
    uint16_t Port() const;
    // Handles every pending event, waiting at most waitMs for the first one.
    void Service(uint32_t waitMs);
    // Says goodbye to every peer and closes the socket.
    void Stop();
    // Rooms and peers, one per line.
    std::string Status() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv::relay
