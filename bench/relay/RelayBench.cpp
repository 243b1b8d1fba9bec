// What karvolin-relay costs on top of ENet itself, on loopback, measured side by side in one run.
// Only ever targets 127.0.0.1.
//
// A message between two players crosses the relay twice per round trip (A -> relay -> B -> relay
// -> A: 4 hops), so its floor is a bare ENet host that forwards every packet to the other peer,
// not an echo (2 hops). The paths, each pumped the same way (servers on their own thread waiting
// in enet_host_service as karvolin-relay does, clients serviced in turn in a busy loop, each
// service draining its events and then flushing, as NetClient::Service does):
//
//   echo2     client -> bare echo -> client                            2 hops, the old floor
//   forward4  A -> bare forwarder -> B -> forwarder -> A               4 hops, the fair floor
//   relay4    A -> relay -> B -> relay -> A, clients sending the encoded wire messages with ENet
//             directly: the same client code as forward4, only the server differs
//   game4     the same through the game's client (NetClient calls "Ping" and "Pong")
//
// The round-trip benchmark takes one sample of every path per iteration, in turn, so load on the
// machine falls on all of them alike; the ratios relay4/forward4 and game4/forward4 are the relay's
// own cost and the relay plus the game's client. The picture benchmark sends what a player's live
// picture is, a 3 KiB stream value on the unreliable channel, one way from A to B.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "platform/net/NetClient.h"
#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"
#include "services/relay/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;
using kv::relay::MessageType;
using kv::relay::WireCodec;
using kv::relay::WireMessage;
constexpr int kBatch = 1000;
constexpr size_t kPictureBytes = 3 * 1024;  // a 60 x 80 JPEG is 2-4 KiB
// The relay's own wait; it only bounds how long a stop request goes unnoticed.
constexpr uint32_t kServerWaitMs = 100;

double Micros(Clock::time_point since) { return std::chrono::duration<double, std::micro>(Clock::now() - since).count(); }

struct Samples {
    std::vector<double> micros;
    double At(double q) {
        std::sort(micros.begin(), micros.end());
        return micros.empty() ? 0 : micros[static_cast<size_t>(q * (micros.size() - 1))];
    }
    void Report(benchmark::State& state, const std::string& name) {
        state.counters[name + "_p50"] = At(0.50);
        state.counters[name + "_p99"] = At(0.99);
    }
};

void InitEnet() {
    static const bool ready = enet_initialize() == 0;
    (void)ready;
}

uint32_t Flags(uint8_t channel) {
    return channel == kv::relay::kStreamChannel ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
}

Bytes Encoded(const WireMessage& m) {
    Bytes out;
    WireCodec::Encode(m, &out);
    return out;
}

// --- bare ENet servers ------------------------------------------------------------------------

// A bare ENet host on its own thread, with the relay's service loop: wait for the first event,
// drain the events that receive queued, flush once. Echoes every packet to its sender, or forwards
// it between the first two peers (any later ones are idle company). It has slots for its peers and
// eight more, as many as karvolin-relay lets ENet walk.
class BareServer {
public:
    enum class Mode { Echo, Forward };
    explicit BareServer(Mode mode, size_t company = 0) : mode_(mode) {
        InitEnet();
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        host_ = enet_host_create(&address, 2 + company + 8, kv::relay::kChannelCount, 0, 0);
        port = host_->address.port;
        thread_ = std::thread([this] { Loop(); });
    }
    ~BareServer() {
        stop_ = true;
        thread_.join();
        enet_host_destroy(host_);
    }
    uint16_t port = 0;

private:
    void Loop() {
        ENetEvent e;
        while (!stop_) {
            for (int got = enet_host_service(host_, &e, kServerWaitMs); got > 0; got = enet_host_check_events(host_, &e)) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) peers_.push_back(e.peer);
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) std::erase(peers_, e.peer);
                if (e.type == ENET_EVENT_TYPE_RECEIVE) Pass(e);
            }
            enet_host_flush(host_);
        }
    }
    void Pass(const ENetEvent& e) {
        if (mode_ == Mode::Echo) {
            enet_peer_send(e.peer, e.channelID, e.packet);
            return;
        }
        bool sent = false;
        for (size_t i = 0; i < std::min<size_t>(peers_.size(), 2); ++i) {
            if (peers_[i] != e.peer) sent |= enet_peer_send(peers_[i], e.channelID, e.packet) == 0;
        }
        if (!sent) enet_packet_destroy(e.packet);
    }
    Mode mode_;
    ENetHost* host_ = nullptr;
    std::vector<ENetPeer*> peers_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

class RelayThread {
public:
    RelayThread() {
        kv::relay::RelayOptions options;
        options.port = 0;
        options.log = [](std::string_view) {};
        options.maxPeersPerAddress = 4096;  // every peer of the benchmark is on loopback
        std::string error;
        relay_.Start(options, &error);
        port = relay_.Port();
        thread_ = std::thread([this] {
            while (!stop_) relay_.Service(kServerWaitMs);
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

// --- clients ----------------------------------------------------------------------------------

// One ENet host with one peer, serviced like NetClient::Service: drain every event, then flush.
struct RawClient {
    explicit RawClient(uint16_t port) {
        InitEnet();
        host = enet_host_create(nullptr, 1, kv::relay::kChannelCount, 0, 0);
        host->maximumPacketSize = kv::relay::kMaxMessageBytes;
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, kv::relay::kChannelCount, 0);
        ENetEvent e;
        while (enet_host_service(host, &e, 10) >= 0 && e.type != ENET_EVENT_TYPE_CONNECT) {}
    }
    ~RawClient() {
        enet_peer_disconnect_now(peer, kv::relay::kDisconnectGoodbye);
        enet_host_destroy(host);
    }
    void Send(const Bytes& bytes, uint8_t channel = kv::relay::kReliableChannel) {
        enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), Flags(channel)));
    }
    // Calls onPacket for each packet received; returns how many.
    int Service(const std::function<void(std::span<const uint8_t>)>& onPacket = {}) {
        int got = 0;
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            ++got;
            if (onPacket) onPacket({e.packet->data, e.packet->dataLength});
            enet_packet_destroy(e.packet);
        }
        enet_host_flush(host);
        return got;
    }
    // Services until a message of that type arrives (relay peers only).
    WireMessage Await(MessageType type) {
        WireMessage m;
        auto deadline = Clock::now() + std::chrono::seconds(5);
        bool found = false;
        while (!found && Clock::now() < deadline) {
            Service([&](std::span<const uint8_t> data) {
                std::string error;
                if (!found && WireCodec::Decode(data, &m, &error) && m.type == type) found = true;
            });
        }
        return m;
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
};

// Two raw clients through one server. Through the relay they greet it and meet in one room.
struct RawPair {
    RawPair(uint16_t port, bool relay, const std::string& room) : a(port), b(port) {
        ping = Encoded(Call("Ping"));
        pong = Encoded(Call("Pong"));
        Bytes picture(kPictureBytes, 0x5a);
        int actorA = 1;
        if (relay) actorA = Meet(room);
        WireMessage stream = WireMessage::Of(MessageType::Stream);
        stream.number = actorA * kv::relay::kViewsPerActor + 1;
        stream.bytes = picture;
        frame = Encoded(stream);
        Settle();
    }
    static WireMessage Call(const std::string& method) {
        WireMessage m = WireMessage::Of(MessageType::Rpc);
        m.number = 1;
        m.code = static_cast<uint8_t>(kv::relay::RpcTarget::Others);
        m.text = method;
        return m;
    }
    int Meet(const std::string& room) {
        for (RawClient* c : {&a, &b}) {
            WireMessage hello = WireMessage::Of(MessageType::Hello);
            hello.number = kv::relay::kProtocolVersion;
            hello.text = "v1.0";
            c->Send(Encoded(hello));
            c->Await(MessageType::Welcome);
        }
        WireMessage create = WireMessage::Of(MessageType::CreateRoom);
        create.text = room;
        create.maxPlayers = 2;
        a.Send(Encoded(create));
        int actor = a.Await(MessageType::RoomJoined).actor;
        WireMessage join = WireMessage::Of(MessageType::JoinRoom);
        join.text = room;
        b.Send(Encoded(join));
        b.Await(MessageType::RoomJoined);
        a.Await(MessageType::PlayerJoined);
        return actor;
    }
    // Lets coalesced lobby lists and acknowledgements pass before anything is timed.
    void Settle() {
        auto until = Clock::now() + std::chrono::milliseconds(400);
        while (Clock::now() < until) {
            a.Service();
            b.Service();
        }
    }
    double RoundTrip() {
        auto start = Clock::now();
        a.Send(ping);
        a.Service();
        for (bool back = false; !back;) {
            b.Service([&](std::span<const uint8_t>) { b.Send(pong); });
            back = a.Service() > 0;
        }
        return Micros(start);
    }
    // One way, A to B; negative when the frame was lost.
    double Picture() {
        auto start = Clock::now();
        a.Send(frame, kv::relay::kStreamChannel);
        a.Service();
        auto deadline = start + std::chrono::milliseconds(200);
        while (b.Service() == 0) {
            if (Clock::now() > deadline) return -1;
            a.Service();
        }
        return Micros(start);
    }
    RawClient a, b;
    Bytes ping, pong, frame;
};

struct EchoPath {
    explicit EchoPath(uint16_t port) : client(port) {}
    double RoundTrip() {
        auto start = Clock::now();
        client.Send(ping);
        while (client.Service() == 0) {}
        return Micros(start);
    }
    RawClient client;
    Bytes ping = Encoded(RawPair::Call("Ping"));
};

// The game's client on both ends: B answers every "Ping" with a "Pong".
class GamePeer : public kv::NetListener {
public:
    explicit GamePeer(uint16_t port) : net(Settings(port)) { net.SetListener(this); }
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

struct GamePair {
    GamePair(uint16_t port, const std::string& room) : a(port), b(port) {
        a.net.Connect("v1.0");
        b.net.Connect("v1.0");
        PumpUntil([&] { return a.net.InLobby() && b.net.InLobby(); });
        a.net.CreateRoom(room, kv::NetRoomOptions{});
        PumpUntil([&] { return a.net.InRoom(); });
        b.net.JoinRoom(room);
        PumpUntil([&] { return b.net.InRoom() && a.net.PlayerCount() == 2; });
        auto until = Clock::now() + std::chrono::milliseconds(400);
        PumpUntil([&] { return Clock::now() > until; });
    }
    template <class Done>
    void PumpUntil(Done done) {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) {
            a.net.Service();
            b.net.Service();
        }
    }
    double RoundTrip() {
        int before = a.received;
        auto start = Clock::now();
        a.net.Rpc(1, "Ping", kv::NetTarget::Others);
        PumpUntil([&] { return a.received > before; });
        return Micros(start);
    }
    GamePeer a, b;
};

// --- side by side -----------------------------------------------------------------------------

// Idle peers connected beside the pair (greeted and in the lobby, for a relay): ENet walks the
// slots of all of them on every send.
struct Company {
    Company(uint16_t port, size_t count, bool relay) {
        WireMessage hello = WireMessage::Of(MessageType::Hello);
        hello.number = kv::relay::kProtocolVersion;
        hello.text = "v1.0";
        for (size_t i = 0; i < count; ++i) {
            peers.push_back(std::make_unique<RawClient>(port));
            if (relay) peers.back()->Send(Encoded(hello));
            peers.back()->Service();
        }
    }
    void Service() {
        for (auto& p : peers) p->Service();
    }
    size_t Connected() const {
        return std::count_if(peers.begin(), peers.end(), [](const auto& p) { return p->peer->state == ENET_PEER_STATE_CONNECTED; });
    }
    std::vector<std::unique_ptr<RawClient>> peers;
};

void BM_RoundTripSideBySide(benchmark::State& state) {
    auto company = static_cast<size_t>(state.range(0));
    // A server of its own for every path, so that each server thread wakes as often as the others.
    BareServer echo(BareServer::Mode::Echo), forwarder(BareServer::Mode::Forward, company);
    RelayThread relay, gameRelay;
    EchoPath echo2(echo.port);
    RawPair forward4(forwarder.port, false, "");
    RawPair relay4(relay.port, true, "Raw");
    GamePair game4(gameRelay.port, "Game");
    std::array<Company, 3> idle = {Company(forwarder.port, company, false), Company(relay.port, company, true),
                                   Company(gameRelay.port, company, true)};
    auto serviceIdle = [&] {
        for (Company& c : idle) c.Service();
    };
    for (auto until = Clock::now() + std::chrono::milliseconds(300); Clock::now() < until;) {
        serviceIdle();
        for (RawPair* pair : {&forward4, &relay4}) {
            pair->a.Service();
            pair->b.Service();
        }
        game4.a.net.Service();
        game4.b.net.Service();
    }
    std::array<Samples, 4> samples;
    std::array<std::function<double()>, 4> paths = {
        [&] { return echo2.RoundTrip(); }, [&] { return forward4.RoundTrip(); },
        [&] { return relay4.RoundTrip(); }, [&] { return game4.RoundTrip(); }};
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < paths.size(); ++i) {
            size_t path = (turn + i) % paths.size();
            samples[path].micros.push_back(paths[path]());
        }
        // The idle peers answer the servers' keep-alives between samples.
        if (++turn % 64 == 0 && company > 0) {
            state.PauseTiming();
            serviceIdle();
            state.ResumeTiming();
        }
    }
    // Every idle peer must still be there at the end, or the servers walked fewer slots than claimed.
    state.counters["idle_connected"] = static_cast<double>(idle[0].Connected() + idle[1].Connected() + idle[2].Connected());
    const char* names[] = {"echo2", "forward4", "relay4", "game4"};
    for (size_t i = 0; i < samples.size(); ++i) samples[i].Report(state, names[i]);
    double floor = samples[1].At(0.5);
    state.counters["relay4_over_forward4"] = samples[2].At(0.5) / floor;
    state.counters["game4_over_forward4"] = samples[3].At(0.5) / floor;
}
BENCHMARK(BM_RoundTripSideBySide)->Arg(0)->Arg(200)->ArgName("idle_peers")->Unit(benchmark::kMicrosecond);

void BM_PictureSideBySide(benchmark::State& state) {
    BareServer forwarder(BareServer::Mode::Forward);
    RelayThread relay;
    RawPair forward2(forwarder.port, false, "");
    RawPair relay2(relay.port, true, "Picture");
    std::array<RawPair*, 2> pairs = {&forward2, &relay2};
    std::array<Samples, 2> samples;
    int lost = 0;
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            size_t path = (turn + i) % pairs.size();
            double micros = pairs[path]->Picture();
            if (micros < 0) ++lost;
            else samples[path].micros.push_back(micros);
        }
        ++turn;
    }
    samples[0].Report(state, "forward2");
    samples[1].Report(state, "relay2");
    state.counters["relay2_over_forward2"] = samples[1].At(0.5) / samples[0].At(0.5);
    state.counters["lost"] = lost;
}
BENCHMARK(BM_PictureSideBySide)->Unit(benchmark::kMicrosecond);

// --- message rate -----------------------------------------------------------------------------

// A call with a 32-byte argument, the same bytes through either server.
Bytes MoveCall() {
    WireMessage call = RawPair::Call("Move");
    call.argKind = static_cast<uint8_t>(kv::relay::ArgKind::Bytes);
    call.bytes.assign(32, 1);
    return Encoded(call);
}

// Batches of the same call from A until B has them all, through whichever server the pair is on.
void PumpMessages(benchmark::State& state, RawPair& pair) {
    const Bytes move = MoveCall();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) pair.a.Send(move);
        pair.a.Service();
        for (int got = 0; got < kBatch;) {
            got += pair.b.Service();
            pair.a.Service();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ForwarderMessages(benchmark::State& state) {
    BareServer forwarder(BareServer::Mode::Forward);
    RawPair pair(forwarder.port, false, "");
    PumpMessages(state, pair);
}
BENCHMARK(BM_ForwarderMessages)->Unit(benchmark::kMillisecond);

void BM_RelayMessages(benchmark::State& state) {
    RelayThread relay;
    RawPair pair(relay.port, true, "Rate");
    PumpMessages(state, pair);
}
BENCHMARK(BM_RelayMessages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
