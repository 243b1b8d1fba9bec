// The relay shows ENet only the peer slots it needs: what is in use, never less, and room for
// newcomers, including a burst of them arriving at once.
#include <gtest/gtest.h>

#include "services/relay/PeerSlotWindow.h"
#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

struct Host {
    Host() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        host = enet_host_create(&address, 100, relay::kChannelCount, 0, 0);
    }
    ~Host() {
        for (size_t i = 0; i < 100; ++i) host->peers[i].state = ENET_PEER_STATE_DISCONNECTED;
        enet_host_destroy(host);
    }
    ENetHost* host = nullptr;
};

TEST(PeerSlotWindow, CoversEverySlotInUseAndAFewFreeOnes) {
    struct Case {
        std::vector<size_t> used;
        size_t window;
    };
    const std::vector<Case> cases = {
        {{}, 8},          // the spare slots alone
        {{0, 1}, 10},     // two in use
        {{0, 39}, 48},    // the last one in use counts, not how many
        {{5, 95}, 100},   // never past the capacity
    };
    for (const Case& c : cases) {
        Host h;
        relay::PeerSlotWindow window(h.host);
        EXPECT_EQ(window.Capacity(), 100u);
        // In use beyond the present window too: Fit must look at the whole previous window.
        window.Open();
        for (size_t i : c.used) h.host->peers[i].state = ENET_PEER_STATE_CONNECTED;
        window.Fit();
        EXPECT_EQ(h.host->peerCount, c.window) << "last in use " << (c.used.empty() ? 0 : c.used.back());
        // A peer in its handshake or its goodbye holds its slot as well.
        h.host->peers[60].state = ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
        window.Open();
        window.Fit();
        EXPECT_EQ(h.host->peerCount, std::max<size_t>(c.window, 69));
    }
}

TEST(PeerSlotWindow, ConnectionRequestsWidenItWhileTheHostIsServiced) {
    Host h;
    relay::PeerSlotWindow window(h.host);
    ASSERT_EQ(h.host->peerCount, 8u);
    auto datagram = [&](uint16_t header) {
        static uint8_t bytes[4];
        bytes[0] = static_cast<uint8_t>(header >> 8);
        bytes[1] = static_cast<uint8_t>(header);
        h.host->receivedData = bytes;
        h.host->receivedDataLength = sizeof bytes;
        return h.host->intercept(h.host, nullptr);
    };
    const uint16_t sentTime = ENET_PROTOCOL_HEADER_FLAG_SENT_TIME;
    const uint16_t request = ENET_PROTOCOL_MAXIMUM_PEER_ID | sentTime;
    EXPECT_EQ(datagram(request), 0);  // handled by ENet as usual...
    EXPECT_EQ(h.host->peerCount, 8u);  // ...and outside a service it changes nothing
    window.BeginService();
    datagram(request);
    datagram(3 | sentTime);  // a known peer's datagram
    datagram(static_cast<uint16_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID | 1 << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
    window.EndService();
    EXPECT_EQ(h.host->peerCount, 10u);
    window.BeginService();
    for (int i = 0; i < 200; ++i) datagram(request);
    window.EndService();
    EXPECT_EQ(h.host->peerCount, 100u);
}

TEST(PeerSlotWindow, ABurstOfNewcomersIsAdmittedAtOnceAndPeersInHighSlotsKeepTalking) {
    RelayRig rig([](relay::RelayOptions& options) { options.maxPeersPerAddress = 4096; });
    ASSERT_TRUE(rig.started) << rig.error;
    std::vector<RawPeer*> burst;
    for (int i = 0; i < 150; ++i) burst.push_back(&rig.AddRaw());
    ASSERT_TRUE(rig.PumpUntil([&] {
        return std::all_of(burst.begin(), burst.end(), [](RawPeer* p) { return p->connected; });
    }));
    // Not one connection request was turned away and had to be sent again.
    uint32_t repeated = 0;
    for (RawPeer* p : burst) repeated += p->Repeated();
    EXPECT_EQ(repeated, 0u);

    // The first hundred go; the last fifty sit in the highest slots and must still be heard.
    for (int i = 0; i < 100; ++i) burst[i]->Disconnect();
    std::vector<RawPeer*> last(burst.begin() + 100, burst.end());
    relay::WireMessage hello = relay::WireMessage::Of(relay::MessageType::Hello);
    hello.number = relay::kProtocolVersion;
    hello.text = "v1.0";
    for (RawPeer* p : last) p->Send(hello);
    ASSERT_TRUE(rig.PumpUntil([&] {
        return std::all_of(last.begin(), last.end(), [](RawPeer* p) { return p->Got(relay::MessageType::Welcome); });
    }));
    // After the window narrowed (it is fitted every 50 ms), they still get through.
    rig.PumpUntil([] { return false; }, 150);
    relay::WireMessage create = relay::WireMessage::Of(relay::MessageType::CreateRoom);
    create.text = "high";
    last.back()->Send(create);
    ASSERT_TRUE(rig.PumpUntil([&] { return last.back()->Got(relay::MessageType::RoomJoined); }));
    EXPECT_NE(rig.server.Status().find("peers 50,"), std::string::npos) << rig.server.Status().substr(0, 100);
}

}  // namespace
}  // namespace kv::test
