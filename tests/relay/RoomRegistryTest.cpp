/*
 * Tests the room bookkeeping alone, with no network: each test calls a fresh RoomRegistry directly
 * and reads what comes back. Two kinds of numbers meet here: the caller picks the peer number,
 * while the room gives out actor numbers in order of entry.
 */
#include <gtest/gtest.h>

#include "services/relay/RoomRegistry.h"

namespace kv::relay {
namespace {

using Refusal = RoomRegistry::Refusal;

TEST(RoomRegistry, MasterPassesToTheLongestStandingMemberAndActorsAreNotReused) {
    RoomRegistry rooms;
    ASSERT_TRUE(rooms.Create(10, "Alpha", 3, true, true, "ann").room);
    ASSERT_TRUE(rooms.Join(11, "Alpha", "bob").room);
    ASSERT_TRUE(rooms.Join(12, "Alpha", "cid").room);
    auto left = rooms.Leave(10);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->masterChanged);
    // Peers 10, 11 and 12 entered as actors 1, 2 and 3, so with 10 gone the longest standing is
    // peer 11, actor 2.
    EXPECT_EQ(left->master, 2);
    EXPECT_EQ(left->remaining, (std::vector<uint32_t>{11, 12}));
    auto rejoined = rooms.Join(10, "Alpha", "ann");
    // Numbers 1 to 3 have been used, so the returning peer becomes 4 although 1 is free.
    EXPECT_EQ(rejoined.actor, 4);
    EXPECT_FALSE(rooms.Leave(12)->masterChanged);
}

TEST(RoomRegistry, RoomDiesWithItsLastMemberAndTakesItsCreationsAlong) {
    RoomRegistry rooms;
    Room* room = rooms.Create(1, "", 2, true, true, "ann").room;
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name, "Room1");
    WireMessage creation = WireMessage::Of(MessageType::Create);
    creation.actor = 1;
    room->creations.push_back(creation);
    // The second member keeps the room alive when the first leaves, so the next check sees the
    // creations go with their actor, not with the room.
    rooms.Join(2, "Room1", "bob");
    rooms.Leave(1);
    EXPECT_TRUE(rooms.RoomOf(2)->creations.empty());
    EXPECT_TRUE(rooms.Leave(2)->roomDied);
    EXPECT_TRUE(rooms.Rooms().empty());
    // A peer that is in no room gets an empty result.
    EXPECT_FALSE(rooms.Leave(2));
}

TEST(RoomRegistry, ChosenNamesSkipTakenOnes) {
    RoomRegistry rooms;
    rooms.Create(1, "Room1", 2, true, true, "ann");
    EXPECT_EQ(rooms.Create(2, "", 2, true, true, "bob").room->name, "Room2");
}

TEST(RoomRegistry, RefusalsNameTheirCause) {
    RoomRegistry rooms;
    rooms.Create(1, "Alpha", 1, true, true, "ann");
    rooms.Create(2, "Shut", 2, true, false, "bob");
    struct Case { Refusal got; Refusal want; };
    // The requests run in list order while the array is built. All are refused, so none disturbs
    // the next: Alpha stays full with its one place taken, and Shut stays closed, which leaves the
    // random join nothing.
    const Case cases[] = {
        {rooms.Create(1, "Other", 2, true, true, "ann").refusal, Refusal::AlreadyInRoom},
        {rooms.Create(3, "Alpha", 2, true, true, "cid").refusal, Refusal::NameTaken},
        {rooms.Create(3, "Big", 17, true, true, "cid").refusal, Refusal::BadMaxPlayers},
        {rooms.Join(3, "Alpha", "cid").refusal, Refusal::Full},
        {rooms.Join(3, "Shut", "cid").refusal, Refusal::Closed},
        {rooms.Join(3, "Nowhere", "cid").refusal, Refusal::NoSuchRoom},
        {rooms.JoinRandom(3, "cid").refusal, Refusal::NoOpenRoom},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << RoomRegistry::Explain(c.want);
    EXPECT_EQ(rooms.RoomOf(3), nullptr);
}

TEST(RoomRegistry, RandomJoinTakesTheOldestListedRoomWithAPlace) {
    RoomRegistry rooms;
    rooms.Create(1, "Zed", 2, true, true, "a");
    rooms.Create(2, "Hidden", 2, false, true, "b");
    rooms.Create(3, "Amy", 2, true, true, "c");
    // Zed was created first and wins although Amy sorts before it. That fills Zed, so the next
    // random join passes over it and over Hidden.
    EXPECT_EQ(rooms.JoinRandom(4, "d").room->name, "Zed");
    EXPECT_EQ(rooms.JoinRandom(5, "e").room->name, "Amy");
    auto listing = rooms.Listing();
    ASSERT_EQ(listing.size(), 2u);
    // Full rooms stay in the listing, in order of creation; only the hidden one is missing.
    EXPECT_EQ(listing[0], (WireRoom{"Zed", 2, 2}));
    EXPECT_EQ(listing[1], (WireRoom{"Amy", 2, 2}));
}

}  // namespace
}  // namespace kv::relay
