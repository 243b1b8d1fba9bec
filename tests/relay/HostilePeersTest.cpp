// The relay against peers that try to hold its slots or flood its lobby: silent peers that never
// say hello, many connections from one address, a peer churning rooms, peers that stop reading.
// Each time a well-behaved pair must still connect and meet in a room within a second.
#include <gtest/gtest.h>

#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

relay::WireMessage Hello() {
    relay::WireMessage hello = relay::WireMessage::Of(relay::MessageType::Hello);
    hello.number = relay::kProtocolVersion;
    hello.text = "v1.0";
    return hello;
}

// Greets each peer as soon as it is connected, as the game does, and waits for every welcome.
bool GreetAll(RelayRig& rig, const std::vector<RawPeer*>& peers, int deadlineMs = 5000) {
    std::vector<bool> greeted(peers.size(), false);
    return rig.PumpUntil([&] {
        bool all = true;
        for (size_t i = 0; i < peers.size(); ++i) {
            if (peers[i]->connected && !greeted[i]) {
                peers[i]->Send(Hello());
                greeted[i] = true;
            }
            all = all && peers[i]->Got(relay::MessageType::Welcome);
        }
        return all;
    }, deadlineMs);
}

std::vector<RawPeer*> AddRaws(RelayRig& rig, int count) {
    std::vector<RawPeer*> peers;
    for (int i = 0; i < count; ++i) peers.push_back(&rig.AddRaw());
    return peers;
}

// Connects two game clients and has them meet in one room, all within deadlineMs.
bool PairMeets(RelayRig& rig, const std::string& room, int deadlineMs = 1000) {
    TestClient& ann = rig.AddClient("ann-" + room);
    TestClient& bob = rig.AddClient("bob-" + room);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    auto left = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    };
    if (!ann.net.Connect("v1.0") || !bob.net.Connect("v1.0")) return false;
    if (!rig.PumpUntil([&] { return ann.net.InLobby() && bob.net.InLobby(); }, left())) return false;
    if (!ann.net.CreateRoom(room, NetRoomOptions{2, true, true})) return false;
    if (!rig.PumpUntil([&] { return ann.net.InRoom(); }, left())) return false;
    if (!bob.net.JoinRoom(room)) return false;
    return rig.PumpUntil([&] { return bob.net.InRoom() && ann.net.PlayerCount() == 2; }, left());
}

TEST(HostilePeers, SilentPeersAreDroppedAndNeverLockOutAPair) {
    RelayRig rig([](relay::RelayOptions& options) {
        options.maxPeers = 256;
        options.maxPeersPerAddress = 4096;  // every test peer is on loopback
        options.helloDeadlineMs = 1500;
    });
    ASSERT_TRUE(rig.started) << rig.error;
    for (int i = 0; i < 256; ++i) rig.AddRaw();
    rig.PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(PairMeets(rig, "first"));
    // More silent peers arrive while the next pair connects.
    for (int i = 0; i < 64; ++i) rig.AddRaw();
    EXPECT_TRUE(PairMeets(rig, "second"));
    // Past the hello deadline only the greeted peers are left.
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.server.Status().find("peers 4,") != std::string::npos; }, 4000))
        << rig.server.Status().substr(0, 200);
    EXPECT_TRUE(rig.LogHas("no hello within 1500 ms"));
    // The silent ones did get slots (the attack was real) and lost them.
    int gotIn = 0;
    for (auto& raw : rig.raws) gotIn += raw->connected ? 1 : 0;
    EXPECT_GE(gotIn, 64);
}

TEST(HostilePeers, ConnectionsPerAddressAreCapped) {
    RelayRig rig([](relay::RelayOptions& options) { options.maxPeersPerAddress = 4; });
    ASSERT_TRUE(rig.started) << rig.error;
    ASSERT_TRUE(GreetAll(rig, AddRaws(rig, 4)));
    RawPeer& extra = rig.AddRaw();
    rig.PumpUntil([&] { return extra.disconnected; }, 2000);
    EXPECT_FALSE(extra.Got(relay::MessageType::Welcome));
    EXPECT_TRUE(rig.LogHas("too many connections from this address"));
    EXPECT_NE(rig.server.Status().find("peers 4,"), std::string::npos) << rig.server.Status();
}

TEST(HostilePeers, ARoomChurningPeerIsThrottledAndTheLobbyHearsAFewListsASecond) {
    RelayRig rig([](relay::RelayOptions& options) {
        options.maxPeersPerAddress = 4096;
        options.lobbyUpdateMs = 250;
    });
    ASSERT_TRUE(rig.started) << rig.error;
    ASSERT_TRUE(GreetAll(rig, AddRaws(rig, 200)));
    RawPeer& churner = rig.AddRaw();
    ASSERT_TRUE(GreetAll(rig, {&churner}));
    for (auto& raw : rig.raws) raw->received.clear();

    // 5,000 creations and leaves, a hundred per pump, while a pair connects and meets.
    int sent = 0;
    auto started = std::chrono::steady_clock::now();
    rig.tick = [&] {
        for (int i = 0; i < 100 && sent < 5000; ++i, ++sent) {
            relay::WireMessage create = relay::WireMessage::Of(relay::MessageType::CreateRoom);
            create.text = "churn-" + std::to_string(sent);
            create.maxPlayers = 2;
            create.name = "churner";
            churner.Send(create);
            churner.Send(relay::WireMessage::Of(relay::MessageType::LeaveRoom));
        }
    };
    EXPECT_TRUE(PairMeets(rig, "race"));
    rig.PumpUntil([&] { return sent >= 5000; }, 10000);
    rig.tick = nullptr;
    rig.PumpUntil([] { return false; }, 300);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const RawPeer& watcher = *rig.raws.front();
    int lists = static_cast<int>(std::count_if(watcher.received.begin(), watcher.received.end(),
                                               [](const auto& m) { return m.type == relay::MessageType::RoomList; }));
    EXPECT_GE(lists, 1);
    EXPECT_LE(lists, static_cast<int>(seconds * 4) + 3) << "in " << seconds << " s";
    // The churner was refused most of its requests, then expelled.
    const relay::WireMessage* refusal = churner.Last(relay::MessageType::JoinFailed);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text, "too many room requests: slow down");
    EXPECT_TRUE(rig.LogHas("refused: too many room requests"));
    // Its rooms went with it; only the pair's is left.
    EXPECT_EQ(rig.server.Status().rfind("rooms 1,", 0), 0u) << rig.server.Status().substr(0, 300);
}

TEST(HostilePeers, APeerThatStopsReadingIsDroppedInsteadOfQueuedForEver) {
    RelayRig rig([](relay::RelayOptions& options) {
        options.maxQueuedPerPeer = 16;
        options.lobbyUpdateMs = 0;
        options.roomOpsPerSecond = 10000;
        options.roomOpsBurst = 10000;
    });
    ASSERT_TRUE(rig.started) << rig.error;
    // Not in the rig: it is never serviced after its hello, so it acknowledges nothing.
    RawPeer deaf(rig.server.Port());
    ASSERT_TRUE(rig.PumpUntil([&] {
        deaf.Service();
        return deaf.connected;
    }));
    deaf.Send(Hello());
    ASSERT_TRUE(rig.PumpUntil([&] {
        deaf.Service();
        return deaf.Got(relay::MessageType::Welcome);
    }));
    RawPeer& churner = rig.AddRaw();
    ASSERT_TRUE(GreetAll(rig, {&churner}));
    int round = 0;
    rig.tick = [&] {
        if (round >= 400) return;
        relay::WireMessage create = relay::WireMessage::Of(relay::MessageType::CreateRoom);
        create.text = "room-" + std::to_string(round++);
        create.maxPlayers = 2;
        churner.Send(create);
        churner.Send(relay::WireMessage::Of(relay::MessageType::LeaveRoom));
    };
    EXPECT_TRUE(rig.PumpUntil([&] { return rig.LogHas("does not keep up"); }, 5000));
    EXPECT_NE(rig.server.Status().find("peers 1,"), std::string::npos) << rig.server.Status();
    rig.tick = nullptr;
    EXPECT_TRUE(PairMeets(rig, "after"));
}

}  // namespace
}  // namespace kv::test
