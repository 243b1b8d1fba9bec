#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/race/RaceProcess.h"

namespace kv::test {
namespace {

using namespace std::chrono_literals;

// From the menu scene to the main page, then the online button.
constexpr const char* kToQuickMatch = "wait 0.5\ntap ButtonPlay\nwait 4\ntap ButtonOnline\n";

std::string Script(const std::string& rest) { return std::string(kToQuickMatch) + rest; }

const nlohmann::json& Modules(const nlohmann::json& dump) { return dump["modules"]; }

bool DialogShown(const nlohmann::json& dump, const std::string& name) {
    for (const auto& d : dump["ui"]["dialogs"])
        if (d == name) return true;
    return false;
}

// Two real games meet through a real relay on loopback and race; a third gets a room of its own.
class QuickMatchProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(relay_.port(), 0) << relay_.Log(); }

    RelayProcess relay_{KARVOLIN_RELAY_EXE, 2000};
};

TEST_F(QuickMatchProcessTest, FirstCrashLosesTheOtherWinsAndAThirdPlayerGetsItsOwnRoom) {
    GameProcess a, b, c;
    // A does not steer and crashes into the first barrier; B's autopilot steers round them.
    const std::string script = Script("wait 11\ndump mid.json\nwait 14\ndump result.json\ntap ButtonOkay\nwait 1\n");
    a.Play(KARVOLIN_EXE, relay_.address(), script, 3);
    std::this_thread::sleep_for(1500ms);
    b.Play(KARVOLIN_EXE, relay_.address(), script, 5, {"--bot-steer"});
    ASSERT_TRUE(a.WaitForFile("mid.json", 40s)) << a.Log();
    // The race has started and closed its room: a newcomer waits in a room of its own.
    c.Play(KARVOLIN_EXE, relay_.address(), Script("wait 4\n"), 7);

    ASSERT_EQ(a.Wait(60s), 0) << a.Log();
    ASSERT_EQ(b.Wait(60s), 0) << b.Log();
    ASSERT_EQ(c.Wait(60s), 0) << c.Log();

    const nlohmann::json aMid = a.Json("mid.json"), bMid = b.Json("mid.json");
    for (const nlohmann::json* mid : {&aMid, &bMid}) {
        EXPECT_TRUE(Modules(*mid)["startViewOnline"].get<bool>());
        EXPECT_EQ(Modules(*mid)["listNamePlayer"].size(), 2u);
        EXPECT_FALSE(DialogShown(*mid, "FindOpponentsBox"));
    }
    EXPECT_EQ(Modules(aMid)["listNamePlayer"], Modules(bMid)["listNamePlayer"]);
    const long long aStart = aMid["race"]["raceStartMs"], bStart = bMid["race"]["raceStartMs"];
    EXPECT_GT(aStart, 0);
    EXPECT_LT(std::llabs(aStart - bStart), 500) << "runs started " << std::llabs(aStart - bStart) << " ms apart";

    const nlohmann::json aEnd = a.Json("result.json"), bEnd = b.Json("result.json");
    EXPECT_EQ(Modules(aEnd)["loseNow"], 1);
    EXPECT_EQ(Modules(aEnd)["winNow"], 0);
    EXPECT_EQ(aEnd["race"]["raceResult"], "lose");
    EXPECT_EQ(Modules(bEnd)["winNow"], 1);
    EXPECT_EQ(Modules(bEnd)["loseNow"], 0);
    EXPECT_EQ(Modules(bEnd)["totalWin"], 1);
    EXPECT_EQ(Modules(bEnd)["bonusWin"], 0);  // the first milestone is at three wins
    EXPECT_EQ(bEnd["race"]["raceResult"], "win");
    for (const nlohmann::json* end : {&aEnd, &bEnd}) {
        EXPECT_TRUE(DialogShown(*end, "ResultOnlineBox"));
        EXPECT_FALSE(Modules(*end)["startViewOnline"].get<bool>());
        EXPECT_FALSE((*end)["race"]["inRoom"].get<bool>());
    }
    EXPECT_EQ(Modules(bEnd)["statusGame"], 7);  // the winner's run is stopped for the result
    // The result box's button books the run's coins and goes back to the menu.
    for (GameProcess* player : {&a, &b}) {
        const nlohmann::json result = player->Json("result.json"), menu = player->Json("end.json");
        EXPECT_EQ(Modules(menu)["statusGame"], 0);
        EXPECT_FALSE(DialogShown(menu, "ResultOnlineBox"));
        EXPECT_EQ(Modules(menu)["totalCoin"].get<int>(),
                  Modules(result)["totalCoin"].get<int>() + Modules(result)["coinPlayer"].get<int>());
    }

    const nlohmann::json cEnd = c.Json("end.json");
    EXPECT_TRUE(cEnd["race"]["inRoom"].get<bool>());
    EXPECT_EQ(cEnd["race"]["players"], 1);
    EXPECT_NE(cEnd["race"]["room"], aMid["race"]["room"]);
    EXPECT_TRUE(DialogShown(cEnd, "FindOpponentsBox"));

    // The counted win is saved: B started again on its data folder still has it.
    std::filesystem::remove(b.Path("end.json"));
    b.Play(KARVOLIN_EXE, relay_.address(), "wait 0.5\ntap ButtonPlay\nwait 4\n", 5);
    ASSERT_EQ(b.Wait(30s), 0) << b.Log();
    EXPECT_EQ(Modules(b.Json("end.json"))["totalWin"], 1);
}

TEST_F(QuickMatchProcessTest, AnOpponentKilledMidRaceIsAWinOnceTheRelayDropsIt) {
    GameProcess a, b;
    a.Play(KARVOLIN_EXE, relay_.address(), Script("wait 11\ndump mid.json\nwait 10\n"), 3, {"--bot-steer"});
    std::this_thread::sleep_for(1500ms);
    b.Play(KARVOLIN_EXE, relay_.address(), Script("wait 60\n"), 5, {"--bot-steer"});
    ASSERT_TRUE(a.WaitForFile("mid.json", 40s)) << a.Log();
    ASSERT_TRUE(Modules(a.Json("mid.json"))["startViewOnline"].get<bool>()) << a.Log();
    b.Signal(SIGKILL);
    ASSERT_EQ(a.Wait(40s), 0) << a.Log();
    const nlohmann::json end = a.Json("end.json");
    EXPECT_EQ(Modules(end)["winNow"], 1) << a.Log();
    EXPECT_EQ(Modules(end)["loseNow"], 0);
    EXPECT_EQ(Modules(end)["failNow"], 0);
    EXPECT_TRUE(DialogShown(end, "ResultOnlineBox")) << end["ui"].dump() << a.Log() << relay_.Log();
    EXPECT_NE(relay_.Log().find("timed out"), std::string::npos) << relay_.Log();
}

TEST_F(QuickMatchProcessTest, TheRelayKilledMidRaceIsAFailAndALoss) {
    GameProcess a, b;
    const std::string script = Script("wait 11\ndump mid.json\nwait 12\n");
    a.Play(KARVOLIN_EXE, relay_.address(), script, 3, {"--bot-steer"});
    std::this_thread::sleep_for(1500ms);
    b.Play(KARVOLIN_EXE, relay_.address(), script, 5, {"--bot-steer"});
    ASSERT_TRUE(a.WaitForFile("mid.json", 40s)) << a.Log();
    ASSERT_TRUE(b.WaitForFile("mid.json", 10s)) << b.Log();
    relay_.Signal(SIGKILL);
    for (GameProcess* player : {&a, &b}) {
        ASSERT_EQ(player->Wait(40s), 0) << player->Log();
        ASSERT_TRUE(Modules(player->Json("mid.json"))["startViewOnline"].get<bool>());
        const nlohmann::json end = player->Json("end.json");
        EXPECT_EQ(Modules(end)["failNow"], 1) << player->Log();
        EXPECT_EQ(Modules(end)["loseNow"], 1);
        EXPECT_EQ(Modules(end)["winNow"], 0);
        EXPECT_EQ(end["race"]["raceResult"], "lose");
        EXPECT_FALSE(end["race"]["connected"].get<bool>());
    }
}

TEST_F(QuickMatchProcessTest, ClosingDuringTheSearchLeavesTheRoom) {
    GameProcess a;
    a.Play(KARVOLIN_EXE, relay_.address(), Script("wait 3\ndump search.json\ntap ButtonClose\nwait 1\n"), 3);
    ASSERT_EQ(a.Wait(40s), 0) << a.Log();
    const nlohmann::json search = a.Json("search.json"), end = a.Json("end.json");
    EXPECT_TRUE(search["race"]["inRoom"].get<bool>());
    EXPECT_TRUE(DialogShown(search, "FindOpponentsBox"));
    EXPECT_FALSE(end["race"]["inRoom"].get<bool>());
    EXPECT_TRUE(end["race"]["connected"].get<bool>());  // the connection stays for the next search
    EXPECT_FALSE(DialogShown(end, "FindOpponentsBox"));
    EXPECT_NE(relay_.Log().find("closed: its last member left"), std::string::npos) << relay_.Log();
}

// Nothing listens at the relay's address: the dialog keeps saying it is connecting, closing it
// works and the menu still starts a run.
TEST(QuickMatchRelayDownTest, TheDialogWaitsAndTheMenuStaysUsable) {
    std::string address;
    {
        RelayProcess gone(KARVOLIN_RELAY_EXE, 2000);
        ASSERT_GT(gone.port(), 0);
        address = gone.address();
    }
    GameProcess a;
    a.Play(KARVOLIN_EXE, address,
           Script("wait 4\ndump search.json\ntap ButtonClose\nwait 1\ntap ButtonTapToPlay\nwait 3\n"), 3);
    ASSERT_EQ(a.Wait(40s), 0) << a.Log();
    const nlohmann::json search = a.Json("search.json"), end = a.Json("end.json");
    EXPECT_TRUE(DialogShown(search, "FindOpponentsBox"));
    EXPECT_FALSE(search["race"]["connected"].get<bool>());
    EXPECT_EQ(search["race"]["searchStatus"], "Wait a moment...");
    EXPECT_FALSE(DialogShown(end, "FindOpponentsBox"));
    EXPECT_EQ(Modules(end)["statusGame"], 2);  // the run started from the menu
}

}  // namespace
}  // namespace kv::test
