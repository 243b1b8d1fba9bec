/*
 * Plays out the life of rooms between real clients and a relay on loopback: matching, listing,
 * refusals, leaving and the passing on of the master. A request that returns true has only been
 * accepted by the client; the relay's answer comes later as a notification, even when it is a
 * refusal. So the tests pump until the expected state or line shows up. Every test gets a fixture
 * and a relay of its own, which is why they can all use the same room name.
 */
#include <gtest/gtest.h>

#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

// The three options are, in order, the most players, visible and open.
NetRoomOptions TwoPlayers() { return NetRoomOptions{2, true, true}; }

class Rooms : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running without a relay.
    void SetUp() override { ASSERT_TRUE(rig.started) << rig.error; }

    // Uses EXPECT because gtest's ASSERT returns without a value, which a function returning a
    // reference cannot do. A failed connect is therefore reported, and the test goes on.
    TestClient& Connected(const std::string& name) {
        TestClient& c = rig.AddClient(name);
        EXPECT_TRUE(rig.Connect(c)) << name;
        return c;
    }

    // Creates the room, so the name must not be taken yet; further members come in through Join.
    // The creator starts as the master.
    TestClient& InRoom(const std::string& name, const std::string& room, int maxPlayers = 2) {
        TestClient& c = Connected(name);
        EXPECT_TRUE(c.net.CreateRoom(room, NetRoomOptions{uint8_t(maxPlayers), true, true}));
        EXPECT_TRUE(rig.PumpUntil([&] { return c.net.InRoom(); }));
        return c;
    }

    // Waits only for success: a refused join also returns false, but after the full 2000 ms.
    bool Join(TestClient& c, const std::string& room) {
        return c.net.JoinRoom(room) && rig.PumpUntil([&] { return c.net.InRoom(); }, 2000);
    }

    RelayRig rig;
};

// The quick match as the game runs it: random join, and on failure a room of its own for two.
void QuickMatch(TestClient& c) {
    // Set before the request, so the failure finds it in place. It runs during a later pump and
    // refers to the client, which the rig keeps alive. QuickMatch itself only starts the match;
    // the caller pumps until the client is in a room.
    c.events.onRandomFailed = [&c](const std::string&) { c.net.CreateRoom("", NetRoomOptions{2, true, true}); };
    c.net.JoinRandomRoom();
}

TEST_F(Rooms, QuickMatchPairsTwoAndTheThirdGetsItsOwnRoom) {
    TestClient& ann = Connected("ann");
    TestClient& bob = Connected("bob");
    TestClient& cid = Connected("cid");

    // The three are matched one after the other, each wait finishing before the next begins. Ann
    // finds nothing and creates a room, bob takes its second place, and cid, finding it full at 2
    // of 2, creates another.
    QuickMatch(ann);
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.net.InRoom(); }));
    EXPECT_TRUE(ann.events.Saw("random failed: no open room to join"));
    EXPECT_TRUE(ann.events.Saw("created"));
    EXPECT_TRUE(ann.net.IsMasterClient());

    QuickMatch(bob);
    // Bob being in the room does not mean that ann has heard of it yet, so both views are awaited.
    ASSERT_TRUE(rig.PumpUntil([&] { return bob.net.InRoom() && ann.net.PlayerCount() == 2; }));
    EXPECT_FALSE(bob.events.Saw("created"));
    EXPECT_EQ(bob.net.RoomName(), ann.net.RoomName());
    EXPECT_FALSE(bob.net.IsMasterClient());
    EXPECT_EQ(bob.net.PlayerNames(), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_TRUE(ann.events.Saw("entered bob"));

    QuickMatch(cid);
    ASSERT_TRUE(rig.PumpUntil([&] { return cid.net.InRoom(); }));
    EXPECT_TRUE(cid.events.Saw("created"));
    EXPECT_NE(cid.net.RoomName(), ann.net.RoomName());
    EXPECT_EQ(cid.net.PlayerCount(), 1);
    EXPECT_EQ(cid.net.MaxPlayers(), 2);
}

TEST_F(Rooms, NamedRoomsAreListedWhileVisibleAndOpen) {
    TestClient& ann = InRoom("ann", "Alpha");
    TestClient& bob = Connected("bob");
    ASSERT_TRUE(bob.net.CreateRoom("Hidden", NetRoomOptions{2, false, true}));
    ASSERT_TRUE(rig.PumpUntil([&] { return bob.net.InRoom(); }));
    TestClient& cid = Connected("cid");

    // Read without further pumping: the list must be there by the time a client counts as being in
    // the lobby. Cid connected after both rooms existed, so only visibility can keep Hidden out.
    ASSERT_EQ(cid.net.RoomList().size(), 1u);
    EXPECT_EQ(cid.net.RoomList()[0].name, "Alpha");
    EXPECT_EQ(cid.net.RoomList()[0].playerCount, 1);
    EXPECT_EQ(cid.net.RoomList()[0].maxPlayers, 2);

    ASSERT_TRUE(Join(cid, "Hidden"));  // hidden rooms take joiners who know the name
    TestClient& dan = Connected("dan");
    // Hidden was never listed, so closing Alpha must leave dan's list empty.
    ASSERT_TRUE(ann.net.SetRoomOpen(false));
    EXPECT_TRUE(rig.PumpUntil([&] { return dan.net.RoomList().empty() && !ann.net.IsRoomOpen(); }));
}

TEST_F(Rooms, RefusedRequestsReportTheirReason) {
    InRoom("ann", "Alpha");
    TestClient& bob = Connected("bob");
    struct Case {
        std::function<bool()> request;
        std::string line;
    };
    // All cases run on one client whose recorded lines are never cleared, so each needs a line of
    // its own; a repeated one would be found from the earlier case.
    const std::vector<Case> cases = {
        {[&] { return bob.net.CreateRoom("Alpha", TwoPlayers()); }, "create failed: room name already exists"},
        {[&] { return bob.net.JoinRoom("Nowhere"); }, "join failed: no room of that name"},
        {[&] { return bob.net.CreateRoom("Big", NetRoomOptions{17, true, true}); }, "create failed: a room holds at most 16 players"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.request()) << c.line;
        EXPECT_TRUE(rig.PumpUntil([&] { return bob.events.Saw(c.line); }, 2000)) << c.line;
        // A refusal leaves the client in the lobby, from where the next case makes its request.
        EXPECT_TRUE(bob.net.InLobby());
    }
    EXPECT_TRUE(rig.LogHas("refused creation of 'Alpha': room name already exists"));
}

TEST_F(Rooms, ClosedRoomTakesNoJoiners) {
    TestClient& ann = InRoom("ann", "Alpha");
    ASSERT_TRUE(ann.net.SetRoomOpen(false));
    // Waits until the closing has taken effect, so that bob's requests are sure to come after it.
    ASSERT_TRUE(rig.PumpUntil([&] { return !ann.net.IsRoomOpen(); }));
    TestClient& bob = Connected("bob");
    ASSERT_TRUE(bob.net.JoinRoom("Alpha"));
    EXPECT_TRUE(rig.PumpUntil([&] { return bob.events.Saw("join failed: room is closed"); }));
    ASSERT_TRUE(bob.net.JoinRandomRoom());
    EXPECT_TRUE(rig.PumpUntil([&] { return bob.events.Saw("random failed: no open room to join"); }));
    EXPECT_EQ(ann.net.PlayerCount(), 1);
}

TEST_F(Rooms, FullRoomRefusesMore) {
    InRoom("ann", "Alpha");
    TestClient& bob = Connected("bob");
    ASSERT_TRUE(Join(bob, "Alpha"));
    TestClient& cid = Connected("cid");
    // Ann and bob hold both places, so cid would be the third in a room for two.
    ASSERT_TRUE(cid.net.JoinRoom("Alpha"));
    EXPECT_TRUE(rig.PumpUntil([&] { return cid.events.Saw("join failed: room is full"); }));
    EXPECT_FALSE(cid.net.InRoom());
}

TEST_F(Rooms, LeavingTellsTheOthersAndPassesTheMaster) {
    TestClient& ann = InRoom("ann", "Alpha", 3);
    TestClient& bob = Connected("bob");
    TestClient& cid = Connected("cid");
    ASSERT_TRUE(Join(bob, "Alpha"));
    ASSERT_TRUE(Join(cid, "Alpha"));

    ASSERT_TRUE(ann.net.LeaveRoom());
    // Each client learns of the change on its own, so all three views are awaited: ann back in the
    // lobby, two players left for cid, and bob, who joined before cid, as master.
    ASSERT_TRUE(rig.PumpUntil([&] { return ann.net.InLobby() && cid.net.PlayerCount() == 2 && bob.net.IsMasterClient(); }));
    EXPECT_TRUE(ann.events.Saw("left"));
    for (TestClient* c : {&bob, &cid}) {
        EXPECT_TRUE(c->events.Saw("player left ann"));
        EXPECT_TRUE(c->events.Saw("master bob"));
    }
    EXPECT_FALSE(cid.net.IsMasterClient());

    // A member's leave that is not the master's switches nothing.
    ASSERT_TRUE(cid.net.LeaveRoom());
    ASSERT_TRUE(rig.PumpUntil([&] { return bob.events.Saw("player left cid"); }));
    // The one line comes from ann's leave; a second would mean that cid's leave had switched the
    // master again.
    EXPECT_EQ(bob.events.Count("master bob"), 1);

    // The room dies with its last member and leaves the list.
    ASSERT_FALSE(ann.net.RoomList().empty());
    ASSERT_TRUE(bob.net.LeaveRoom());
    EXPECT_TRUE(rig.PumpUntil([&] { return ann.net.RoomList().empty() && bob.net.InLobby(); }));
    EXPECT_TRUE(rig.LogHas("room 'Alpha' closed: its last member left"));
}

TEST_F(Rooms, DisconnectLeavesTheRoomAtOnce) {
    TestClient& ann = InRoom("ann", "Alpha");
    TestClient& bob = Connected("bob");
    ASSERT_TRUE(Join(bob, "Alpha"));
    bob.net.Disconnect();
    // The client counts as disconnected at once, before any pump; the others hear of it only
    // through the relay.
    EXPECT_FALSE(bob.net.IsConnected());
    // The wait of 2000 ms is shorter than the rig's peer timeout of 3000 ms, so a bob who had
    // merely fallen silent would not be noticed in time.
    EXPECT_TRUE(rig.PumpUntil([&] { return ann.events.Saw("player left bob"); }, 2000));
    EXPECT_TRUE(rig.PumpUntil([&] { return rig.LogHas(" disconnected"); }, 2000));
}

TEST_F(Rooms, StatusShowsRoomsAndPeers) {
    InRoom("ann", "Alpha");
    TestClient& bob = Connected("bob");
    ASSERT_TRUE(Join(bob, "Alpha"));
    // The relay runs on this thread, so nothing can change between the join and this snapshot.
    std::string status = rig.server.Status();
    EXPECT_NE(status.find("rooms 1, peers 2"), std::string::npos) << status;
    // Ann created the room, so she is actor 1 and its master; 2/2 shows both places taken.
    EXPECT_NE(status.find("room 'Alpha' 2/2 open master 1: 1='ann'"), std::string::npos) << status;
    EXPECT_NE(status.find("2='bob'"), std::string::npos) << status;
}

}  // namespace
}  // namespace kv::test
