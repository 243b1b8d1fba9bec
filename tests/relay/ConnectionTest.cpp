/*
 * Exercises the life of a connection to the relay over loopback: refusal, time-out, loss, choice
 * of region, the status query and the parsing of addresses. In most tests a RelayRig holds the
 * relay and its clients on one thread, and nothing moves unless the rig is pumped, so each step is
 * a request followed by PumpUntil on its visible effect. Leaving one side unpumped is how silence
 * is produced. The status query blocks its caller, so that test runs the relay on a thread of its
 * own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/relay/Endpoint.h"
#include "services/relay/RelayStatusQuery.h"
#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

TEST(Connection, RelayRefusesAnotherGameVersionWithAReason) {
    RelayRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    TestClient& old = rig.AddClient("old");
    // True means only that the attempt has begun; the relay's refusal comes later as an event.
    ASSERT_TRUE(old.net.Connect("v0.9"));
    ASSERT_TRUE(rig.PumpUntil([&] { return !old.events.lines.empty(); }));
    EXPECT_EQ(old.events.lines, (std::vector<std::string>{
        "connect failed: game version 'v0.9' is not served here; this relay serves 'v1.0'"}));
    EXPECT_FALSE(old.net.IsConnected());
    EXPECT_TRUE(rig.LogHas("refused: game version 'v0.9'"));

    // The same client may try again with the right version.
    rig.PumpOnce();
    ASSERT_TRUE(old.net.Connect("v1.0"));
    EXPECT_TRUE(rig.PumpUntil([&] { return old.net.InLobby(); }));
    EXPECT_TRUE(old.events.Saw("connected"));
    EXPECT_TRUE(old.events.Saw("lobby"));
}

TEST(Connection, RequestsBeforeTheHelloExpelTheSender) {
    RelayRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    // A raw peer puts wire messages on the connection directly, so it can leave out the greeting.
    RawPeer& raw = rig.AddRaw();
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.connected; }));
    raw.Send(relay::WireMessage::Of(relay::MessageType::JoinRandom));
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.disconnected; }));
    // The reason has to arrive before the disconnect, and the pointer is checked here because the
    // next line reads through it.
    ASSERT_NE(raw.Last(relay::MessageType::Refused), nullptr);
    EXPECT_EQ(raw.Last(relay::MessageType::Refused)->text, "hello expected first");
}

TEST(Connection, SilentPeerTimesOutAndTheOthersAreTold) {
    RelayRig rig(/*peerTimeoutMs=*/400);
    ASSERT_TRUE(rig.started) << rig.error;
    TestClient& ann = rig.AddClient("ann");
    TestClient& bob = rig.AddClient("bob");
    ASSERT_TRUE(rig.Connect(ann) && rig.Connect(bob));
    ASSERT_TRUE(ann.net.CreateRoom("Race", NetRoomOptions{}));
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.net.InRoom(); }));
    ASSERT_TRUE(bob.net.JoinRoom("Race"));
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.net.PlayerCount() == 2; }));

    // From here bob no longer answers the relay, though nothing was closed, so only the 400 ms
    // time-out can remove it.
    bob.serviced = false;
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.events.Saw("player left bob"); }, 5000));
    EXPECT_TRUE(ann.net.IsMasterClient());
    EXPECT_EQ(ann.net.PlayerCount(), 1);
    EXPECT_TRUE(rig.LogHas("lost (timed out or dropped)"));
}

TEST(Connection, LostRelayIsReported) {
    auto rig = std::make_unique<RelayRig>();
    ASSERT_TRUE(rig->started) << rig->error;
    TestClient& ann = rig->AddClient("ann");
    ASSERT_TRUE(rig->Connect(ann));
    EXPECT_FALSE(ann.net.LeaveRoom());  // a refused request must not pose as the reason below
    rig->server.Stop();
    ASSERT_TRUE(rig->PumpUntil([&] { return !ann.net.IsConnected(); }, 3000));
    EXPECT_EQ(ann.events.lines.back(), "lost: the relay stopped");
}

TEST(Connection, SilentRelayIsReportedAsATimeOut) {
    RelayRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    NetSettings settings = rig.Settings();
    // Short enough to expire well within the three-second deadline, which ends the loop if the
    // time-out never comes.
    settings.timeoutMs = 300;
    TestClient& ann = rig.AddClient("ann", settings);
    ASSERT_TRUE(rig.Connect(ann));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Pumping the rig would also run the relay, whose answers would keep the connection alive, so
    // ann is serviced by hand.
    while (ann.net.IsConnected() && std::chrono::steady_clock::now() < deadline) {  // the relay is not pumped
        ann.net.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(ann.net.IsConnected());
    EXPECT_EQ(ann.events.lines.back(), "lost: connection to the relay timed out");
}

TEST(Connection, BestRegionIsRememberedAndHonouredUntilDeleted) {
    RelayRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    // A socket that never answers stands for a far region.
    ENetAddress any{ENET_HOST_ANY, 0};
    // Port 0 lets the system pick a free port. The host is never serviced, so packets to it get no
    // reply.
    ENetHost* deaf = enet_host_create(&any, 1, 2, 0, 0);
    ASSERT_NE(deaf, nullptr);
    NetSettings settings = rig.Settings();
    // The deaf region is listed first, so picking near shows that the answer decided and not the
    // order.
    settings.regions = {{"far", "127.0.0.1", deaf->address.port}, {"near", "127.0.0.1", rig.server.Port()}};
    settings.timeoutMs = 300;
    MapPreferences prefs;
    // Built by hand to pass in the preferences, yet stored in the rig's list so that pumping
    // reaches it.
    TestClient& ann = *rig.clients.emplace_back(std::make_unique<TestClient>(settings, &prefs));

    ASSERT_TRUE(rig.Connect(ann));
    EXPECT_EQ(prefs.values[NetClient::kBestRegionKey], "near");
    ann.net.Disconnect();

    // A remembered region is used without a new search: the attempt fails on the deaf socket
    // although near would answer.
    prefs.values[NetClient::kBestRegionKey] = "far";
    ASSERT_TRUE(ann.net.Connect("v1.0"));
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.events.Saw("connect failed: no answer from the relay"); }, 3000));

    prefs.DeleteKey(NetClient::kBestRegionKey);  // what the game does before every search
    rig.PumpOnce();
    ASSERT_TRUE(rig.Connect(ann));
    EXPECT_EQ(prefs.values[NetClient::kBestRegionKey], "near");
    enet_host_destroy(deaf);
}

TEST(Connection, StatusQueryReadsARunningRelay) {
    relay::RelayServer server;
    relay::RelayOptions options;
    options.port = 0;
    options.log = [](std::string_view) {};
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::atomic<bool> stop{false};
    // Fetch waits for its answer on the calling thread, so the relay needs another thread to serve
    // it.
    std::thread loop([&] {
        while (!stop) server.Service(5);
    });
    std::string status;
    bool ok = relay::RelayStatusQuery::Fetch("127.0.0.1", server.Port(), 3000, &status, &error);
    // The thread is stopped and joined before the first assertion that can return early, because
    // destroying a std::thread that is still joinable ends the whole program.
    stop = true;
    loop.join();
    ASSERT_TRUE(ok) << error;
    // Searching backwards from position 0 matches only at the start. The one peer counted is the
    // query itself, which is still listed as greeting.
    EXPECT_EQ(status.rfind("rooms 0, peers 1, dropped 0\n", 0), 0u) << status;
    EXPECT_NE(status.find("(greeting)"), std::string::npos) << status;
}

TEST(Connection, ListenAddressParsing) {
    struct Case { std::string text; bool ok; std::string host; uint16_t port; };
    // Port 0 is valid, 65536 is one more than 16 bits hold, and a missing host, a missing port or
    // trailing letters are refused. Each refusal must also give an error text.
    const Case cases[] = {
        {"127.0.0.1:5055", true, "127.0.0.1", 5055},
        {"localhost:0", true, "localhost", 0},
        {"127.0.0.1", false, "", 0},
        {":5055", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:50x", false, "", 0},
        {"127.0.0.1:", false, "", 0},
    };
    for (const Case& c : cases) {
        relay::Endpoint e;
        std::string error;
        EXPECT_EQ(relay::Endpoint::Parse(c.text, &e, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(e.host, c.host);
            EXPECT_EQ(e.port, c.port);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace kv::test
