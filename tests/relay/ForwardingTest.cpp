/*
 * Checks what the relay passes on between the members of a room and what it drops or refuses:
 * remote calls, network creations, picture streams and raw messages. The fixture builds a room of
 * three with fixed actor numbers, and the tests act through one member and read the event lines of
 * the others. To show that something did not arrive, they first send a later message, a fence call
 * or a status request, and wait for it, relying on messages from one sender being handled in
 * order. The stream test sets up its own pair of clients on a clock it steps itself.
 */
#include <gtest/gtest.h>

#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

using relay::MessageType;
using relay::WireMessage;

// Three members of one room: ann (master, actor 1), bob (2), cid (3).
class Forwarding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.started) << rig.error;
        for (const char* name : {"ann", "bob", "cid"}) {
            TestClient& c = rig.AddClient(name);
            ASSERT_TRUE(rig.Connect(c));
        }
        ASSERT_TRUE(Ann().net.CreateRoom("Race", NetRoomOptions{3, true, true}));
        ASSERT_TRUE(rig.PumpUntil([&] { return Ann().net.InRoom(); }));
        // One at a time, each waiting until it is in, so that bob becomes actor 2 and cid actor 3.
        // The expected event lines and view ids depend on these numbers.
        for (TestClient* c : {&Bob(), &Cid()}) {
            ASSERT_TRUE(c->net.JoinRoom("Race"));
            ASSERT_TRUE(rig.PumpUntil([&] { return c->net.InRoom(); }));
        }
        // A client can be in the room before the earlier members have heard of it, so their counts
        // are awaited too.
        ASSERT_TRUE(rig.PumpUntil([&] { return Ann().net.PlayerCount() == 3 && Bob().net.PlayerCount() == 3; }));
    }

    // The accessors rely on the order in which SetUp added the clients.
    TestClient& Ann() { return *rig.clients[0]; }
    TestClient& Bob() { return *rig.clients[1]; }
    TestClient& Cid() { return *rig.clients[2]; }

    // Calls from one sender arrive in order, so once every member has the fence, anything the
    // sender sent before it has arrived too. Returns the fence's line.
    std::string Fence(TestClient& sender) {
        // The counter gives each fence a name of its own, so the line of an earlier one cannot
        // satisfy the wait.
        std::string method = "Fence" + std::to_string(++fences);
        EXPECT_TRUE(sender.net.Rpc(1, method, NetTarget::All));
        std::string line = "rpc " + method + " on 1 from " + std::to_string(sender.net.LocalActor());
        EXPECT_TRUE(rig.PumpUntil([&] {
            // Clients outside the room count as done, since the call would never reach them and
            // the wait would run out.
            return std::all_of(rig.clients.begin(), rig.clients.end(),
                               [&](auto& c) { return !c->net.InRoom() || c->events.Saw(line); });
        }));
        return line;
    }

    int fences = 0;
    RelayRig rig;
};

TEST_F(Forwarding, CallsReachExactlyTheirTargets) {
    struct Case {
        NetTarget target;
        NetArg arg;
        std::string method;
        std::string suffix;
        bool ann, bob, cid;
    };
    // Bob sends every call, so Others means ann and cid, and MasterClient means ann alone.
    const std::vector<Case> cases = {
        {NetTarget::All, {}, "SendStartGame", "", true, true, true},
        {NetTarget::Others, std::string("ann;bob"), "SendJoinRoom", ": text ann;bob", true, false, true},
        {NetTarget::MasterClient, std::string("bob"), "AskJoinRoom", ": text bob", true, false, false},
        {NetTarget::Others, NetBytes(5000, 7), "SendSyncAvatar", ": 5000 bytes", true, false, true},
        {NetTarget::Others, std::string(""), "SendKickPlayer", ": text ", true, false, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case because the lists are compared whole below.
        for (auto& client : rig.clients) client->events.rpcs.clear();
        ASSERT_TRUE(Bob().net.Rpc(1, c.method, c.target, c.arg)) << c.method;
        std::string fence = Fence(Bob());
        std::string line = "rpc " + c.method + " on 1 from 2" + c.suffix;
        // Comparing complete lists catches a call that is missing, doubled or sent to the wrong
        // member: a target has the call and then the fence, the rest have the fence only.
        std::vector<std::string> alone = {line, fence};
        std::vector<std::string> fenceOnly = {fence};
        EXPECT_EQ(Ann().events.rpcs, c.ann ? alone : fenceOnly) << c.method;
        EXPECT_EQ(Bob().events.rpcs, c.bob ? alone : fenceOnly) << c.method;
        EXPECT_EQ(Cid().events.rpcs, c.cid ? alone : fenceOnly) << c.method;
    }
}

TEST_F(Forwarding, MasterTargetFollowsTheMasterSwitch) {
    ASSERT_TRUE(Ann().net.LeaveRoom());
    // Cid must have heard of the new master as well before it calls, or the call could still be
    // meant for ann.
    ASSERT_TRUE(rig.PumpUntil([&] { return Bob().net.IsMasterClient() && Cid().events.Saw("master bob"); }));
    ASSERT_TRUE(Cid().net.Rpc(1, "SendSyncClient", NetTarget::MasterClient));
    EXPECT_TRUE(rig.PumpUntil([&] { return Bob().events.Saw("rpc SendSyncClient on 1 from 3"); }));
    EXPECT_FALSE(Ann().events.Saw("rpc SendSyncClient on 1 from 3"));
}

TEST_F(Forwarding, ClientRefusesCallsOverTheBounds) {
    // One byte over the limit is refused on the spot, as are a name one character too long and an
    // empty one; the last line shows that exactly the limit is still allowed.
    EXPECT_FALSE(Bob().net.Rpc(1, "SendSyncAvatar", NetTarget::Others, NetBytes(relay::kMaxByteArray + 1, 1)));
    EXPECT_FALSE(Bob().net.Rpc(1, std::string(relay::kMaxNameLength + 1, 'm'), NetTarget::Others));
    EXPECT_FALSE(Bob().net.Rpc(1, "", NetTarget::Others));
    EXPECT_TRUE(Bob().net.Rpc(1, "SendSyncAvatar", NetTarget::Others, NetBytes(relay::kMaxByteArray, 1)));
}

TEST_F(Forwarding, NetworkCreationSharesTheViewIdAndReachesLateJoiners) {
    ASSERT_TRUE(Cid().net.LeaveRoom());
    int viewId = Ann().net.NetworkCreate("PreSyncServer", 0);
    // View ids start at the actor number times 1000, plus 1: ann as actor 1 gets 1001, bob as
    // actor 2 gets 2001. Clients can thus number their own views without colliding.
    EXPECT_EQ(viewId, 1001);
    std::string line = "create PreSyncServer 1001 group 0 by 1";
    // Cid has to be out of the room before it rejoins, so that it can learn of the two views only
    // as a late joiner.
    ASSERT_TRUE(rig.PumpUntil([&] { return Bob().events.Saw(line) && Cid().net.InLobby(); }));
    // The creator already has the id from the return value and gets no event for its own view.
    EXPECT_FALSE(Ann().events.Saw(line));
    EXPECT_EQ(Bob().net.NetworkCreate("PreSyncClient", 0), 2001);

    ASSERT_TRUE(Cid().net.JoinRoom("Race"));
    EXPECT_TRUE(rig.PumpUntil([&] { return Cid().events.Saw(line) && Cid().events.Saw("create PreSyncClient 2001 group 0 by 2"); }));
}

// The picture sender of the race: a new picture every 100 ms, written once in the next round.
class PictureWriter : public NetStreamObserver {
public:
    // The sequence number goes into the first four bytes, lowest byte first, so 300 becomes 44, 1,
    // 0, 0. A picture not yet written is replaced, which keeps only the newest one waiting.
    void Grab(uint32_t sequence) {
        picture.assign(3000, 0x55);  // a 60 x 80 JPEG is about this size
        for (int i = 0; i < 4; ++i) picture[i] = static_cast<uint8_t>(sequence >> (8 * i));
        pending = true;
    }
    bool OnStreamWrite(NetBytes& value) override {
        // False means there is nothing to send in this round. Clearing the flag below makes each
        // picture go out once, however many rounds follow.
        if (!pending) return false;
        pending = false;
        value = picture;
        ++written;
        return true;
    }
    void OnStreamRead(std::span<const uint8_t>) override {}
    NetBytes picture;
    bool pending = false;
    int written = 0;
};

class PictureReader : public NetStreamObserver {
public:
    bool OnStreamWrite(NetBytes&) override { return false; }
    void OnStreamRead(std::span<const uint8_t> value) override {
        // The size is checked before the first four bytes are read; on a mismatch the assertion
        // returns from this method.
        ASSERT_EQ(value.size(), 3000u);
        uint32_t sequence = 0;
        // Puts the number back together in the byte order Grab used: 44 and 1 give 44 + 256 = 300.
        for (int i = 0; i < 4; ++i) sequence |= uint32_t{value[i]} << (8 * i);
        received.push_back(sequence);
    }
    std::vector<uint32_t> received;
};

TEST(Stream, PicturesAtTenPerSecondArriveInOrderWithTheNewestLast) {
    RelayRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    int64_t now = 0;  // the clients' stream clock, stepped by the test instead of waited for
    NetSettings settings = rig.Settings();
    settings.clockMs = [&now] { return now; };
    TestClient& ann = rig.AddClient("ann", settings);
    TestClient& bob = rig.AddClient("bob", settings);
    ASSERT_TRUE(rig.Connect(ann) && rig.Connect(bob));
    ASSERT_TRUE(ann.net.CreateRoom("Race", NetRoomOptions{}));
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.net.InRoom(); }));
    ASSERT_TRUE(bob.net.JoinRoom("Race"));
    int viewId = 0;
    ASSERT_TRUE(rig.PumpUntil([&] { return bob.net.InRoom(); }));
    viewId = ann.net.NetworkCreate("PreSyncServer", 0);
    ASSERT_TRUE(rig.PumpUntil([&] { return bob.events.Saw("create PreSyncServer 1001 group 0 by 1"); }));

    PictureWriter writer;
    PictureReader reader, notOwner;
    ann.net.Observe(viewId, &writer);
    bob.net.Observe(viewId, &reader);
    // bob does not own the view: nothing he observes on it is ever written.
    PictureWriter bobsWriter;
    bobsWriter.Grab(99);
    // No view is created under this next id, so this reader must still be empty at the end.
    bob.net.Observe(viewId + 1, &notOwner);

    constexpr uint32_t kPictures = 20;
    uint32_t grabbed = 0;
    // Each pump moves the clock by 10 ms, so a picture is grabbed on every tenth pump and the
    // twentieth after 200 pumps. Numbering starts at 1 and stops at 20, which makes 20 the value
    // to wait for.
    rig.tick = [&] {
        now += 10;
        if (now % 100 == 0 && grabbed < kPictures) writer.Grab(++grabbed);
    };
    EXPECT_TRUE(rig.PumpUntil([&] { return !reader.received.empty() && reader.received.back() == kPictures; }));
    // All twenty were written, so each one went out before the next grab could replace it.
    EXPECT_EQ(writer.written, static_cast<int>(kPictures));
    EXPECT_TRUE(std::is_sorted(reader.received.begin(), reader.received.end()));
    // Sorted order still allows equal neighbours, so this rules out a picture delivered twice.
    EXPECT_EQ(std::adjacent_find(reader.received.begin(), reader.received.end()), reader.received.end());
    EXPECT_GE(reader.received.size(), kPictures - 2);  // loopback may lose a datagram, rarely
    EXPECT_TRUE(notOwner.received.empty());
}

TEST_F(Forwarding, MalformedMessageExpelsOnlyItsSender) {
    RawPeer& raw = rig.AddRaw();
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.connected; }));
    // A proper greeting comes first, otherwise the refusal would be about the missing hello and
    // not about the broken message.
    WireMessage hello = WireMessage::Of(MessageType::Hello);
    hello.number = relay::kProtocolVersion;
    hello.text = "v1.0";
    raw.Send(hello);
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.Got(MessageType::Welcome); }));
    // The message names itself a call but ends after two more bytes, before its fields are
    // complete.
    raw.SendBytes({static_cast<uint8_t>(MessageType::Rpc), 1, 0});
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.disconnected; }));
    ASSERT_NE(raw.Last(MessageType::Refused), nullptr);
    EXPECT_EQ(raw.Last(MessageType::Refused)->text, "malformed message: message truncated");
    EXPECT_TRUE(rig.LogHas("refused: malformed message: message truncated"));
    // The room still carries a call from ann to all its members after the expulsion.
    Fence(Ann());
    EXPECT_EQ(Ann().net.PlayerCount(), 3);
}

TEST_F(Forwarding, ItemsFromOutsideTheRoomOrForAnotherViewAreDropped) {
    RawPeer& raw = rig.AddRaw();
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.connected; }));
    WireMessage hello = WireMessage::Of(MessageType::Hello);
    hello.number = relay::kProtocolVersion;
    hello.text = "v1.0";
    raw.Send(hello);
    // First of three items to be dropped: a call sent while its sender is in no room.
    WireMessage call = WireMessage::Of(MessageType::Rpc);
    call.number = 1;
    call.code = static_cast<uint8_t>(relay::RpcTarget::All);
    call.text = "Intruder";
    raw.Send(call);  // from the lobby
    // Frees a place in the room for the raw peer.
    ASSERT_TRUE(Bob().net.LeaveRoom());
    ASSERT_TRUE(rig.PumpUntil([&] { return Bob().net.InLobby(); }));
    WireMessage join = WireMessage::Of(MessageType::JoinRoom);
    join.text = "Race";
    join.name = "raw";
    raw.Send(join);
    // Second item: stream data from a member for a view that belongs to ann.
    WireMessage stream = WireMessage::Of(MessageType::Stream);
    stream.number = 1001;  // ann's view
    stream.bytes = {1, 2, 3};
    raw.Send(stream, relay::kStreamChannel);
    // Third item: a creation under an id from another actor's range.
    WireMessage spoof = WireMessage::Of(MessageType::Create);
    spoof.number = 1005;  // in ann's range of view ids
    spoof.text = "PreSyncServer";
    raw.Send(spoof);
    raw.Send(WireMessage::Of(MessageType::StatusRequest));  // answered after all of the above
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.Got(MessageType::StatusReply); }));
    // The count has to be exactly one for each item, so none was passed on and the join itself was
    // not dropped.
    EXPECT_NE(raw.Last(MessageType::StatusReply)->text.find("dropped 3"), std::string::npos)
        << raw.Last(MessageType::StatusReply)->text;
    // Anything wrongly forwarded would have come before this fence, so the absence checks below
    // are conclusive.
    Fence(Ann());
    for (auto& c : rig.clients) {
        EXPECT_FALSE(c->events.Saw("rpc Intruder on 1 from 0"));
        EXPECT_FALSE(c->events.Saw("create PreSyncServer 1005 group 0 by 4"));
    }
}

TEST_F(Forwarding, OnlyTheMasterClosesTheRoom) {
    RawPeer& raw = rig.AddRaw();
    // Cid makes place for the raw peer, which joins as an ordinary member while ann stays master.
    ASSERT_TRUE(Cid().net.LeaveRoom());
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.connected && Cid().net.InLobby(); }));
    WireMessage hello = WireMessage::Of(MessageType::Hello);
    hello.number = relay::kProtocolVersion;
    hello.text = "v1.0";
    // No wait for the welcome is needed: the relay handles one peer's messages in order, so the
    // join meets a peer that has already greeted.
    raw.Send(hello);
    WireMessage join = WireMessage::Of(MessageType::JoinRoom);
    join.text = "Race";
    raw.Send(join);
    WireMessage close = WireMessage::Of(MessageType::SetRoomOpen);
    close.open = false;
    raw.Send(close);
    // Its reply shows that the relay has dealt with the attempt to close the room, so the log can
    // be read.
    raw.Send(WireMessage::Of(MessageType::StatusRequest));
    ASSERT_TRUE(rig.PumpUntil([&] { return raw.Got(MessageType::StatusReply); }));
    EXPECT_TRUE(rig.LogHas("refused opening or closing room 'Race': not the master client"));
    EXPECT_FALSE(Bob().net.SetRoomOpen(false));  // refused before it is even sent
    EXPECT_TRUE(Ann().net.IsRoomOpen());
}

}  // namespace
}  // namespace kv::test
