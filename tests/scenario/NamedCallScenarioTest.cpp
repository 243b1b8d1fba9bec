#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

// Every "name on object" the game logged as unanswered.
std::set<std::string> Unanswered(const std::string& log) {
    static const std::regex line(R"(SendMessage (\w+) has no receiver! \(on ([^)]*)\))");
    static const std::regex invoke(R"(Trying to Invoke method: (\w+)\.(\w+) couldn't be called\.)");
    std::set<std::string> found;
    std::istringstream in(log);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) found.insert(m[1].str() + " on " + m[2].str());
        if (std::regex_search(text, m, invoke)) found.insert(m[2].str() + " on " + m[1].str());
    }
    return found;
}

// The menu's settings and a language switch there and back, the missions and challenges dialogs, a run with a head start left through
// the pause dialog, then a run to its crash, the Save Me offer running out, the first-run bonus,
// the score page and home.
constexpr const char* kJourney =
    "wait 0.5\n"
    "tap ButtonPlay\n"
    "wait 4\n"
    "tap ButtonSetting\n"
    "wait 1\n"
    "tap ButtonLanguage\n"
    "wait 1\n"
    "tap Item(Clone)\n"
    "wait 1\n"
    "tap ButtonLanguage\n"
    "wait 1\n"
    "tap Item\n"
    "wait 1\n"
    "tap ButtonClose\n"
    "wait 1\n"
    "tap ButtonMissions\n"
    "wait 1\n"
    "tap ButtonClose\n"
    "wait 1\n"
    "tap ButtonChallenge\n"
    "wait 1\n"
    "tap ButtonClose\n"
    "wait 1\n"
    "tap ButtonTapToPlay\n"
    "wait 3\n"
    "tap PanelShowBuyItems(Clone)\n"
    "wait 2\n"
    "dump flying.json\n"
    "tap ButtonPause\n"
    "wait 0.5\n"
    "tap ButtonHome\n"
    "wait 3\n"
    "dump home.json\n"
    "tap ButtonTapToPlay\n"
    "wait 8\n"
    "dump crash.json\n"
    "wait 6\n"
    "tap ButtonCloseBox\n"
    "wait 2\n"
    "dump score.json\n"
    "tap ButtonGoHome\n"
    "wait 2\n";

class NamedCallScenario : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Seed({{"SaveGameGuide", "NO"}, {"SaveHeadStart", "3"}});
        ASSERT_TRUE(game_.Play(kJourney)) << game_.Errors();
    }
    test::ScenarioGame game_{"named-calls"};
};

TEST_F(NamedCallScenario, EveryNameCalledThroughAPlayersJourneyIsAnswered) {
    const nlohmann::json score = game_.Read("score.json");
    const nlohmann::json end = game_.Dump();
    ASSERT_TRUE(score.is_object() && end.is_object()) << game_.Errors();
    const nlohmann::json& pages = score["ui"]["pages"];
    ASSERT_NE(std::find(pages.begin(), pages.end(), "ContainAchievement"), pages.end()) << pages;
    EXPECT_EQ(end["modules"]["statusGame"], 0) << "home on the menu";
    // Every call made by name on the journey has a receiver.
    for (const std::string& call : Unanswered(game_.Errors())) ADD_FAILURE() << "nothing answers " << call;
}

// The pool's reset is answered: air coins of a run left in flight are gone on the menu.
TEST_F(NamedCallScenario, AirCoinsOfALeftRunAreGone) {
    const nlohmann::json flying = game_.Read("flying.json");
    const nlohmann::json home = game_.Read("home.json");
    ASSERT_TRUE(flying.is_object() && home.is_object()) << game_.Errors();
    ASSERT_EQ(flying["modules"]["useCable"], true) << "the head start's ride";
    EXPECT_GT(flying["air"]["shown"].get<int>(), 0) << "coins in the air while riding";
    EXPECT_EQ(home["modules"]["statusGame"], 0) << "back on the menu";
    EXPECT_EQ(home["air"]["shown"], 0);
}

}  // namespace
}  // namespace kv
