#include <gtest/gtest.h>

#include "tests/race/RaceProcess.h"

namespace kv::test {
namespace {

using namespace std::chrono_literals;

// From the menu to the room browser, through the quick-match dialog's rooms button.
constexpr const char* kToBrowser = "wait 0.5\ntap ButtonPlay\nwait 4\ntap ButtonOnline\nwait 0.5\ntap ButtonOpenRooms\n";

// A named room through the browser: the creator types a name (its ";" is dropped), the other
// player finds it in the list and joins, is kicked, joins again, and the creator starts the race.
TEST(RoomBrowserProcessTest, ANamedRoomIsListedJoinedKickedAndStarted) {
    RelayProcess relay(KARVOLIN_RELAY_EXE, 2000);
    ASSERT_GT(relay.port(), 0) << relay.Log();
    GameProcess a, b;
    a.Play(KARVOLIN_EXE, relay.address(),
           std::string(kToBrowser) +
               "wait 0.5\ntype InputNameRoom Du;el\ntap ButtonCreateRoom\nwait 10\ndump a1.json\ntap ButtonKick\n"
               "wait 1.5\ndump a2.json\nwait 7.5\ndump a3.json\ntap ButtonStart\nwait 15\n",
           3);
    std::this_thread::sleep_for(1500ms);
    b.Play(KARVOLIN_EXE, relay.address(),
           std::string(kToBrowser) +
               "wait 3.5\ndump b1.json\ntap ButtonRoom\nwait 4\ndump b2.json\nwait 3\ndump b3.json\nwait 3\n"
               "tap ButtonRoom\nwait 20\n",
           5, {"--bot-steer"});
    ASSERT_EQ(a.Wait(90s), 0) << a.Log();
    ASSERT_EQ(b.Wait(90s), 0) << b.Log();

    const nlohmann::json b1 = b.Json("b1.json")["race"];
    EXPECT_EQ(b1["browserRows"], nlohmann::json::array({"Duel 1/2"}));

    const nlohmann::json a1 = a.Json("a1.json"), b2 = b.Json("b2.json");
    const auto names = a1["modules"]["listNamePlayer"];
    ASSERT_EQ(names.size(), 2u) << a.Log();
    EXPECT_EQ(b2["modules"]["listNamePlayer"], names);
    EXPECT_EQ(a1["race"]["roomTitle"], "Duel (2/2)");
    EXPECT_EQ(a1["race"]["roomCompetitor"], names[1]);
    EXPECT_TRUE(a1["race"]["roomCanStart"].get<bool>());
    EXPECT_EQ(b2["race"]["roomCompetitor"], names[0]);
    EXPECT_FALSE(b2["race"]["roomCanStart"].get<bool>());

    // Kicked: the joiner is out, the creator keeps the room for the next player.
    const nlohmann::json a2 = a.Json("a2.json"), b3 = b.Json("b3.json");
    EXPECT_FALSE(b3["race"]["inRoom"].get<bool>());
    EXPECT_TRUE(a2["race"]["inRoom"].get<bool>());
    EXPECT_EQ(a2["race"]["players"], 1);
    EXPECT_EQ(a2["race"]["roomTitle"], "Duel (1/2)");
    EXPECT_EQ(a.Json("a3.json")["race"]["players"], 2);

    // Started from the waiting room: the unsteered creator crashes and loses.
    const nlohmann::json aEnd = a.Json("end.json"), bEnd = b.Json("end.json");
    EXPECT_EQ(aEnd["race"]["raceResult"], "lose");
    EXPECT_EQ(aEnd["modules"]["loseNow"], 1);
    EXPECT_EQ(bEnd["race"]["raceResult"], "win");
    EXPECT_EQ(bEnd["modules"]["winNow"], 1);
    EXPECT_NE(relay.Log().find("room 'Duel' created"), std::string::npos);
}

}  // namespace
}  // namespace kv::test
