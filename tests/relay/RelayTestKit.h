/*
 * Runs a relay and its clients in one process and on one thread, so that a test drives both ends
 * of the wire itself. RelayRig starts the server and hands out two kinds of peers: TestClient,
 * which is the game's NetClient with a Recorder listening, and RawPeer, which sends and collects
 * wire messages directly. Network traffic moves only while the rig is pumped or a raw peer is
 * serviced by hand. A test therefore makes a request, pumps until a condition holds, and then
 * checks the recorded lines, the received messages or the server's log.
 */
#pragma once
#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/NetClient.h"
#include "services/relay/RelayServer.h"
#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"

namespace kv::test {

// Every notification as one line ("left", "rpc Ping from 2: text hi"), in arrival order.
class Recorder : public NetListener {
public:
    std::vector<std::string> lines;
    // The RPC lines alone. OnRpc adds the same text to lines as well, which keeps their order
    // among the other notifications.
    std::vector<std::string> rpcs;

    bool Saw(const std::string& line) const { return Count(line) > 0; }
    // Compares whole lines, so counting "left" does not pick up "player left bob".
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    // Runs inside the notification, after its line is recorded, so a test can answer a failed
    // random join with its next request. Left empty, it does nothing.
    std::function<void(const std::string&)> onRandomFailed;

    void OnConnected() override { lines.push_back("connected"); }
    void OnJoinedLobby() override { lines.push_back("lobby"); }
    void OnConnectFailed(const std::string& reason) override { lines.push_back("connect failed: " + reason); }
    void OnConnectionLost(const std::string& reason) override { lines.push_back("lost: " + reason); }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnCreateRoomFailed(const std::string& reason) override { lines.push_back("create failed: " + reason); }
    void OnJoinRandomFailed(const std::string& reason) override {
        lines.push_back("random failed: " + reason);
        if (onRandomFailed) onRandomFailed(reason);
    }
    void OnJoinRoomFailed(const std::string& reason) override { lines.push_back("join failed: " + reason); }
    void OnPlayerEntered(const NetPlayer& p) override { lines.push_back("entered " + p.name); }
    void OnPlayerLeft(const NetPlayer& p) override { lines.push_back("player left " + p.name); }
    void OnMasterClientSwitched(const NetPlayer& p) override { lines.push_back("master " + p.name); }
    void OnRoomListUpdate() override { lines.push_back("room list"); }
    // Text arguments are written out and byte arguments give only their size; other kinds add
    // nothing. View 7, sender 2 and the text "hi" give "rpc Ping on 7 from 2: text hi".
    void OnRpc(int viewId, const std::string& method, const NetArg& arg, int sender) override {
        std::string text = "rpc " + method + " on " + std::to_string(viewId) + " from " + std::to_string(sender);
        if (auto* s = std::get_if<std::string>(&arg)) text += ": text " + *s;
        if (auto* b = std::get_if<NetBytes>(&arg)) text += ": " + std::to_string(b->size()) + " bytes";
        rpcs.push_back(text);
        lines.push_back(text);
    }
    void OnNetworkCreate(const std::string& name, int viewId, int group, int owner) override {
        lines.push_back("create " + name + " " + std::to_string(viewId) + " group " + std::to_string(group) + " by " +
                        std::to_string(owner));
    }
};

struct TestClient {
    // The listener is attached in the constructor's body, when events, declared after net, has
    // been built too.
    explicit TestClient(NetSettings settings, NetPreferences* prefs = nullptr) : net(std::move(settings), prefs) {
        net.SetListener(&events);
    }
    NetClient net;
    Recorder events;
    bool serviced = true;  // a silent client stops answering the relay
};

// Keeps preferences in a public map, so a test can fill it beforehand or look into it afterwards.
// The test owns the object; TestClient only receives a pointer.
class MapPreferences : public NetPreferences {
public:
    std::map<std::string, std::string> values;
    std::string GetString(const std::string& key, const std::string& fallback) override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
};

// A bare ENet peer that speaks the wire by hand, to send what a well-behaved client never would.
class RawPeer {
public:
    // This only starts the handshake, which completes over later Service calls. Wait for connected
    // before sending: ENet refuses packets for a peer that is not connected yet.
    RawPeer(uint16_t port) {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, relay::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, relay::kChannelCount, 0);
    }
    ~RawPeer() { enet_host_destroy(host_); }

    // Takes any bytes, valid message or not. ENet copies them into its packet, so the vector may
    // go as soon as this returns.
    void SendBytes(std::vector<uint8_t> bytes, uint8_t channel = relay::kReliableChannel) {
        enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    void Send(const relay::WireMessage& m, uint8_t channel = relay::kReliableChannel) {
        std::vector<uint8_t> bytes;
        relay::WireCodec::Encode(m, &bytes);
        SendBytes(bytes, channel);
    }
    void Service() {
        ENetEvent event;
        // The zero timeout keeps this from blocking the shared thread; the loop goes on until no
        // event is waiting.
        while (host_ && enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                relay::WireMessage m;
                std::string error;
                relay::WireCodec::Decode(std::span<const uint8_t>(event.packet->data, event.packet->dataLength), &m, &error);
                received.push_back(m);
                // A receive event hands the packet over to the caller, so it is destroyed here,
                // once its data has been decoded.
                enet_packet_destroy(event.packet);
            }
        }
    }
    // ENet sends the notice and resets the local peer at once, without a disconnect event, so
    // disconnected stays false after this call.
    void Disconnect() { enet_peer_disconnect_now(peer_, relay::kDisconnectGoodbye); }
    // Commands ENet had to send again because no acknowledgement came in time.
    uint32_t Repeated() const { return peer_->packetsLost; }
    bool Got(relay::MessageType type) const {
        return std::any_of(received.begin(), received.end(), [&](const relay::WireMessage& m) { return m.type == type; });
    }
    // Searches from the newest message back. The pointer refers into received, so use it before
    // the next Service or clear; null means no such message.
    const relay::WireMessage* Last(relay::MessageType type) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->type == type) return &*it;
        }
        return nullptr;
    }

    // Neither flag is ever set back: connected means that the peer got in at some time, even if it
    // was dropped later.
    bool connected = false;
    bool disconnected = false;
    std::vector<relay::WireMessage> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// A relay on a free loopback port and the clients of one test, all pumped from the test's thread.
class RelayRig {
public:
    explicit RelayRig(uint32_t peerTimeoutMs = 3000) : RelayRig([peerTimeoutMs](relay::RelayOptions& options) {
        options.peerTimeoutMs = peerTimeoutMs;
    }) {}
    // The test's settings come after the default timeout, which they may change, but before the
    // port and the log, which the rig keeps for itself. Port 0 lets the system pick a free one.
    // The log callback holds this, so the rig must stay at its address. A failed start leaves
    // started false and the reason in error, so check it first.
    explicit RelayRig(const std::function<void(relay::RelayOptions&)>& configure) {
        relay::RelayOptions options;
        options.peerTimeoutMs = 3000;
        configure(options);
        options.port = 0;
        options.log = [this](std::string_view line) { log.emplace_back(line); };
        started = server.Start(options, &error);
    }

    // Asks the server for its port, so it is of use only after a successful start.
    NetSettings Settings() const {
        NetSettings settings;
        settings.regions = {{"local", "127.0.0.1", server.Port()}};
        settings.timeoutMs = 3000;
        return settings;
    }

    // Each client is held by its own pointer, so the returned reference stays good while more
    // clients are added.
    TestClient& AddClient(const std::string& name, NetSettings settings) {
        clients.push_back(std::make_unique<TestClient>(std::move(settings)));
        clients.back()->net.SetPlayerName(name);
        return *clients.back();
    }
    TestClient& AddClient(const std::string& name) { return AddClient(name, Settings()); }

    RawPeer& AddRaw() {
        raws.push_back(std::make_unique<RawPeer>(server.Port()));
        return *raws.back();
    }

    // The tick runs last, outside the loops over clients and raws, so it may add peers without
    // upsetting them. What it sends travels from the next round on.
    void PumpOnce() {
        server.Service(1);
        for (auto& c : clients) {
            if (c->serviced) c->net.Service();
        }
        for (auto& r : raws) r->Service();
        if (tick) tick();
    }

    // Pumps until done() holds; false after the deadline, so no test can hang.
    bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 5000) {
        // The condition is checked only after a pump, and a deadline of zero or less returns false
        // without pumping. A condition that is always false simply runs the rig for the given
        // time.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (std::chrono::steady_clock::now() < deadline) {
            PumpOnce();
            if (done()) return true;
        }
        return false;
    }

    // False if the client rejects the request at once or does not reach the lobby within the
    // default 5000 ms.
    bool Connect(TestClient& c) {
        return c.net.Connect("v1.0") && PumpUntil([&] { return c.net.InLobby(); });
    }

    // Searches the whole log since the start for a part of a line, so an earlier match counts too.
    bool LogHas(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> log;  // before the server: its stop still logs
    std::string error;
    relay::RelayServer server;
    bool started = false;
    // Declared after the server, so clients and raw peers are destroyed while it still exists.
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::unique_ptr<RawPeer>> raws;
    std::function<void()> tick;
};

}  // namespace kv::test
