#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv::test {
namespace {

constexpr const char* kToMenu = "wait 1\ntap ButtonPlay\nwait 6\n";

nlohmann::json ButtonNamed(const nlohmann::json& ui, const std::string& name) {
    for (const auto& b : ui["buttons"])
        if (b.value("name", "") == name) return b;
    return nullptr;
}

// The pause box says it is a pause and what its big button does, in the player's language; the
// button resumes through the countdown.
TEST(DialogScenario, PauseIsTitledAsAPauseAndItsResumeButtonIsLabelled) {
    struct Case {
        const char* lang;
        const char* title;
        const char* resume;
    };
    for (const Case c : {Case{"en", "PAUSED", "RESUME"}, Case{"de", "PAUSE", "WEITER"}}) {
        SCOPED_TRACE(c.lang);
        ScenarioGame game(std::string("pause-title-") + c.lang);
        game.lang = c.lang;
        ASSERT_TRUE(game.Play(std::string(kToMenu) +
                              "tap ButtonTapToPlay\nwait 4\ntap ButtonPause\nwait 1\ndump paused.json\n"
                              "tap ButtonResume\nwait 5\ndump resumed.json\n"))
            << game.Errors();
        const nlohmann::json paused = game.Read("paused.json")["ui"];
        ASSERT_EQ(paused["dialogs"], nlohmann::json::array({"MesPauseGame"}));
        EXPECT_EQ(paused["dialogTexts"]["MesPauseGame"][0], c.title);
        EXPECT_EQ(ButtonNamed(paused, "ButtonResume").value("label", ""), c.resume);
        const nlohmann::json resumed = game.Read("resumed.json")["ui"];
        EXPECT_EQ(resumed["dialogs"], nlohmann::json::array());
        EXPECT_FALSE(ButtonNamed(resumed, "ButtonPause").is_null());
    }
}

// With no mission to be had, the box says so and offers nothing to accept: only its close button.
TEST(DialogScenario, MissionsWithoutAMissionOfferNoAcceptButton) {
    ScenarioGame game("missions-none");
    ASSERT_TRUE(game.Play(std::string(kToMenu) + "tap ButtonMissions\nwait 2\ndump missions.json\n")) << game.Errors();
    const nlohmann::json ui = game.Read("missions.json")["ui"];
    ASSERT_EQ(ui["dialogs"], nlohmann::json::array({"MissionsBox"}));
    EXPECT_TRUE(ButtonNamed(ui, "ButtonApplyMissions").is_null()) << ui["buttons"].dump();
    EXPECT_FALSE(ButtonNamed(ui, "ButtonClose").is_null());
    const auto& texts = ui["dialogTexts"]["MissionsBox"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No mission available right now. Please come back later."), texts.end())
        << texts.dump();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ACCEPT"), texts.end()) << texts.dump();
}

// One press of the back key closes the language list only; the settings box under it stays until
// the next press.
TEST(DialogScenario, TheBackKeyClosesOnlyTheTopDialog) {
    ScenarioGame game("back-top");
    ASSERT_TRUE(game.Play(std::string(kToMenu) +
                          "tap ButtonSetting\nwait 1.5\ntap ButtonLanguage\nwait 1.5\ndump both.json\n"
                          "back\nwait 1.5\ndump list-closed.json\nback\nwait 1.5\ndump all-closed.json\n"))
        << game.Errors();
    EXPECT_EQ(game.Read("both.json")["ui"]["dialogs"], nlohmann::json::array({"MesSetting", "ListLanguageBox"}));
    EXPECT_EQ(game.Read("list-closed.json")["ui"]["dialogs"], nlohmann::json::array({"MesSetting"}));
    EXPECT_EQ(game.Read("all-closed.json")["ui"]["dialogs"], nlohmann::json::array());
}

// A menu button under an open box opens nothing over it: the boxes never stack.
TEST(DialogScenario, NoBoxOpensOverAnother) {
    ScenarioGame game("no-stack");
    ASSERT_TRUE(game.Play(std::string(kToMenu) +
                          "tap ButtonSetting\nwait 1.5\ntap ButtonMissions\nwait 1\ntap ButtonSkisMenu\nwait 1\n"
                          "tap ButtonShop\nwait 1\ndump over.json\ntap ButtonClose\nwait 1.5\ntap ButtonMissions\nwait 1.5\n"
                          "dump after.json\n"))
        << game.Errors();
    const nlohmann::json over = game.Read("over.json")["ui"];
    EXPECT_EQ(over["dialogs"], nlohmann::json::array({"MesSetting"}));
    EXPECT_NE(std::find(over["pages"].begin(), over["pages"].end(), "ContainUIMenu"), over["pages"].end());
    EXPECT_EQ(game.Read("after.json")["ui"]["dialogs"], nlohmann::json::array({"MissionsBox"}));
}

bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
    const float ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// The quick-match box's button to the room browser sits clear of the box's title.
TEST(DialogScenario, TheRoomBrowserButtonKeepsClearOfTheQuickMatchTitle) {
    ScenarioGame game("rooms-button");
    ASSERT_TRUE(game.Play(std::string(kToMenu) + "tap ButtonOnline\nwait 1.5\ndump online.json\n")) << game.Errors();
    const nlohmann::json ui = game.Read("online.json")["ui"];
    nlohmann::json title, button;
    for (const auto& l : ui["shownLabels"])
        if (l.value("path", "").find("/TextFindOpponents") != std::string::npos) title = l["rect"];
    for (const auto& b : ui["buttonRects"])
        if (b.value("path", "").find("/ButtonOpenRooms") != std::string::npos) button = b["rect"];
    ASSERT_FALSE(title.is_null()) << ui["shownLabels"].dump();
    ASSERT_FALSE(button.is_null()) << ui["buttonRects"].dump();
    EXPECT_FALSE(Overlap(title, button)) << "title " << title << " button " << button;
    for (const auto& l : ui["shownLabels"])
        if (l.value("path", "").find("FindOpponentsBox/") != std::string::npos) {
            EXPECT_FALSE(Overlap(l["rect"], button)) << l.value("path", "") << " " << l["rect"] << " button " << button;
        }
}

// From the main scene's first dumped frame on, the menu's counters read the saved totals, never a
// placeholder "0" that the totals replace later.
TEST(DialogScenario, CountersShowTheSavedTotalsFromTheFirstFrame) {
    ScenarioGame game("counters-first-frame");
    game.Seed({{"SaveCoin", "1234"}, {"SaveKey", "7"}});
    std::string script = "wait 1\ntap ButtonPlay\nwait 1.5\n";
    for (int i = 0; i < 240; ++i) script += "wait 0.0166\ndump f" + std::to_string(i) + ".json\n";
    ASSERT_TRUE(game.Play(script)) << game.Errors();
    int checked = 0;
    for (int i = 0; i < 240; ++i) {
        const nlohmann::json dump = game.Read("f" + std::to_string(i) + ".json");
        if (dump.value("scene", "") != "MainGame") continue;
        std::string coins, keys;
        for (const auto& l : dump["ui"]["shownLabels"]) {
            const std::string path = l.value("path", "");
            if (path.find("ContainUIMenu/CounterCoins/") != std::string::npos) coins = l.value("text", "");
            if (path.find("ContainUIMenu/ButtonKeyMenu/") != std::string::npos) keys = l.value("text", "");
        }
        if (coins.empty() && keys.empty()) continue;  // the menu is not up yet
        EXPECT_EQ(coins, "1234") << "frame " << dump.value("frame", 0);
        EXPECT_EQ(keys, "7") << "frame " << dump.value("frame", 0);
        if (++checked == 5) break;
    }
    EXPECT_EQ(checked, 5) << "the menu came up within the frames dumped";
}

// Every label of the run screen sits in its panel: none floats on the track by itself (the distance
// to the best score once showed as a bare "0" under the score bar).
TEST(DialogScenario, NoRunLabelFloatsOutsideItsPanel) {
    ScenarioGame game("run-labels");
    ASSERT_TRUE(game.Play(std::string(kToMenu) + "tap ButtonTapToPlay\nwait 12\ndump run.json\n")) << game.Errors();
    const nlohmann::json ui = game.Read("run.json")["ui"];
    ASSERT_NE(std::find(ui["pages"].begin(), ui["pages"].end(), "ContainUIPlay"), ui["pages"].end());
    const std::string bare = "CanvasMainGame/ContainMainGame/ContainUIPlay/";
    int inPanels = 0;
    for (const auto& label : ui["shownLabels"]) {
        const std::string path = label.value("path", "");
        if (path.rfind(bare, 0) != 0) continue;
        EXPECT_NE(path.find('/', bare.size()), std::string::npos) << path << " \"" << label.value("text", "") << "\"";
        ++inPanels;
    }
    EXPECT_GT(inPanels, 0) << "the score and coins show";
}

}  // namespace
}  // namespace kv::test
