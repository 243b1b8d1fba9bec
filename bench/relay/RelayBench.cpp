// Round-trip latency and message rate through karvolin-relay on loopback, beside a bare ENet
// echo as the floor. Only ever targets 127.0.0.1.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/NetClient.h"
#include "services/relay/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
}

// --- bare ENet ---------------------------------------------------------------------------------

class EchoServer {
public:
    EchoServer() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = 0;
        host_ = enet_host_create(&address, 4, 2, 0, 0);
        port = host_->address.port;
        thread_ = std::thread([this] { Loop(); });
    }
    ~EchoServer() {
        stop_ = true;
        thread_.join();
        enet_host_destroy(host_);
    }
    uint16_t port = 0;

private:
    void Loop() {
        ENetEvent e;
        while (!stop_) {
            // Drain everything pending, then flush once, as the relay does.
            for (int got = enet_host_service(host_, &e, 1); got > 0; got = enet_host_service(host_, &e, 0)) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_peer_send(e.peer, e.channelID, e.packet);
            }
            enet_host_flush(host_);
        }
    }
    ENetHost* host_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

struct EchoClient {
    explicit EchoClient(uint16_t port) {
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, 2, 0);
        ENetEvent e;
        while (enet_host_service(host, &e, 10) >= 0 && e.type != ENET_EVENT_TYPE_CONNECT) {}
    }
    ~EchoClient() {
        enet_peer_disconnect_now(peer, 0);
        enet_host_destroy(host);
    }
    void Send() {
        uint8_t payload[32] = {};
        enet_peer_send(peer, 0, enet_packet_create(payload, sizeof payload, ENET_PACKET_FLAG_RELIABLE));
    }
    int Receive() {
        int got = 0;
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                ++got;
                enet_packet_destroy(e.packet);
            }
        }
        return got;
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
};

void BM_BareEnetRoundTrip(benchmark::State& state) {
    EchoServer server;
    EchoClient client(server.port);
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = Clock::now();
        client.Send();
        enet_host_flush(client.host);
        while (client.Receive() == 0) {}
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_BareEnetRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_BareEnetMessages(benchmark::State& state) {
    EchoServer server;
    EchoClient client(server.port);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) client.Send();
        enet_host_flush(client.host);
        for (int got = 0; got < kBatch;) got += client.Receive();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareEnetMessages)->Unit(benchmark::kMillisecond);

// --- through the relay -------------------------------------------------------------------------

class RelayThread {
public:
    RelayThread() {
        kv::relay::RelayOptions options;
        options.port = 0;
        options.log = [](std::string_view) {};
        std::string error;
        relay_.Start(options, &error);
        port = relay_.Port();
        thread_ = std::thread([this] {
            while (!stop_) relay_.Service(1);
        });
    }
    ~RelayThread() {
        stop_ = true;
        thread_.join();
    }
    uint16_t port = 0;

private:
    kv::relay::RelayServer relay_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// Answers every "Ping" with a "Pong", and counts what it gets.
class Peer : public kv::NetListener {
public:
    explicit Peer(uint16_t port) : net(Settings(port)) { net.SetListener(this); }
    static kv::NetSettings Settings(uint16_t port) {
        kv::NetSettings s;
        s.regions = {{"local", "127.0.0.1", port}};
        return s;
    }
    void OnRpc(int, const std::string& method, const kv::NetArg&, int) override {
        ++received;
        if (method == "Ping") net.Rpc(1, "Pong", kv::NetTarget::Others);
    }
    kv::NetClient net;
    int received = 0;
};

struct Pair {
    explicit Pair(uint16_t port) : a(port), b(port) {
        a.net.Connect("v1.0");
        b.net.Connect("v1.0");
        PumpUntil([&] { return a.net.InLobby() && b.net.InLobby(); });
        a.net.CreateRoom("Bench", kv::NetRoomOptions{});
        PumpUntil([&] { return a.net.InRoom(); });
        b.net.JoinRoom("Bench");
        PumpUntil([&] { return b.net.InRoom() && a.net.PlayerCount() == 2; });
    }
    template <class Done>
    void PumpUntil(Done done) {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) {
            a.net.Service();
            b.net.Service();
        }
    }
    Peer a, b;
};

void BM_RelayRoundTrip(benchmark::State& state) {
    RelayThread relay;
    Pair pair(relay.port);
    std::vector<double> micros;
    for (auto _ : state) {
        int before = pair.a.received;
        auto start = Clock::now();
        pair.a.net.Rpc(1, "Ping", kv::NetTarget::Others);
        pair.PumpUntil([&] { return pair.a.received > before; });
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RelayMessages(benchmark::State& state) {
    RelayThread relay;
    Pair pair(relay.port);
    kv::NetBytes payload(32, 1);
    for (auto _ : state) {
        int target = pair.b.received + kBatch;
        for (int i = 0; i < kBatch; ++i) pair.a.net.Rpc(1, "Move", kv::NetTarget::Others, payload);
        pair.PumpUntil([&] { return pair.b.received >= target; });
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RelayMessages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
