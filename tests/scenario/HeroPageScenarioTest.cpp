/*
 * Plays the hero page in the real program, started headless as a process of its own, and judges it
 * by the JSON it dumps and the values it saves. Seed writes the saved values before the first
 * launch, Play runs a script of taps and waits, and Dump and Prefs read the results, so they make
 * sense only after a Play. The data folder lives as long as the test, so a second Play acts as a
 * restart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/SaveLoadData.h"
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;

namespace {

// Used both for the key in Seed and for the launch option. The two must agree, or the seeded twins
// would be scrambled for another device.
constexpr const char* kDevice = "heropagedevice01";
// The main game scene is up and its menu built after this long from the loading scene.
constexpr const char* kReady = "wait 4\n";

using kv::test::ReadJson;

// A data folder shared by the runs of one test, as a player's is between launches.
class HeroPageScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run side by side out of each other's
        // folders. Clearing the folder first removes leftovers of an earlier process with the same
        // id.
        dir_ = fs::temp_directory_path() / ("karvolin-heropage-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        // After a failure the folder stays, with its scripts, dumps and error output to look into.
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Saved values as the game writes them: each beside its scrambled twin for this device.
    void Seed(const std::vector<std::pair<std::string, std::string>>& values) {
        // Starts from an empty object and replaces the whole file, so one call must carry all the
        // values, before the first Play.
        nlohmann::json prefs = nlohmann::json::object();
        const std::string key = kv::SaveLoadData::KeyForDevice(kDevice);
        for (const auto& [name, value] : values) {
            prefs[name] = value;
            // For example, SaveCoin with 6000 is stored as SaveCoin and, scrambled, as SaveCoinmh.
            prefs[name + "mh"] = kv::SaveLoadData::MaHoaVigenere(value, key);
        }
        std::ofstream(dir_ / "data" / "prefs.json") << prefs.dump(2);
    }

    // One launch of the real program on the shared folder; the script's dumps land in dir_.
    nlohmann::json Play(const std::string& name, const std::string& script) {
        const fs::path file = dir_ / (name + ".txt");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(file) << script;
        const fs::path dump = dir_ / (name + ".json");
        // The cd makes the relative names in the script's dump lines land in dir_, where Dump
        // looks. The state at the end goes to name.json, so a script shouldn't dump under the name
        // of its own launch.
        const std::string cmd = "cd " + dir_.string() + " && " + std::string(KARVOLIN_EXE) +
                                " --headless --seed 3 --lang en --scene LoadData --device-id " + kDevice +
                                " --services http://127.0.0.1:9 --data-dir " + (dir_ / "data").string() +
                                " --script " + file.string() + " --dump " + dump.string() + " 2>" +
                                (dir_ / (name + ".err")).string();
        // An EXPECT, because gtest's fatal checks can't be used in a function that returns a
        // value; the test goes on after a failed launch.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return ReadJson(dump);
    }
    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir_ / (name + ".json")); }
    nlohmann::json Prefs() const { return ReadJson(dir_ / "data" / "prefs.json"); }

    // A missing button gives a marker text, which keeps it apart from a button with an empty label
    // and shows up readably in a failure. Some tests compare against the marker to check that a
    // button is there or gone.
    static std::string Label(const nlohmann::json& dump, const std::string& button) {
        for (const auto& b : dump["ui"]["buttons"])
            if (b.value("name", "") == button) return b.value("label", "");
        return "<no button " + button + ">";
    }
    // The whole line must match, not a part of it.
    static bool HasLog(const nlohmann::json& dump, const std::string& line) {
        const auto& log = dump["log"];
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static std::vector<std::string> List(const nlohmann::json& dump, const char* field) {
        return dump["modules"][field].get<std::vector<std::string>>();
    }

    fs::path dir_;
};

TEST_F(HeroPageScenario, TheDefaultStatePreviewsHeroAndBoard001AsSelected) {
    // One launch covers four screens. The waits after opening a list give it time to fill, as its
    // entries appear step by step.
    Play("open", std::string(kReady) +
                     "tap ButtonHero\nwait 0.5\ndump hero.json\ntap TabSkis\nwait 0.5\ndump skis.json\n"
                     "back\nwait 0.2\ndump home.json\ntap ButtonHero\nwait 0.3\ntap ButtonRank\nwait 0.3\ndump rank.json\n");
    const nlohmann::json hero = Dump("hero"), skis = Dump("skis");
    ASSERT_TRUE(hero.is_object() && skis.is_object());
    EXPECT_EQ(hero["ui"]["pages"], nlohmann::json::array({"ContainHeroConstruct"}));
    EXPECT_EQ(Label(hero, "ButtonCoinHero"), "SELECTED");
    for (const char* entry : {"Hero001", "Hero002", "Hero007"}) EXPECT_NE(Label(hero, entry), "<no button " + std::string(entry) + ">");
    EXPECT_EQ(Label(skis, "ButtonCoinSkis"), "SELECTED");
    EXPECT_NE(Label(skis, "Skis010"), "<no button Skis010>");
    // The back key goes home; the rank button opens the score page.
    const nlohmann::json home = Dump("home"), rank = Dump("rank");
    EXPECT_EQ(Label(home, "ButtonHero"), "HERO") << home["ui"]["pages"];
    EXPECT_EQ(Label(home, "ButtonCoinHero"), "<no button ButtonCoinHero>");
    EXPECT_TRUE(home["ui"]["dialogs"].empty()) << "the same key press opens nothing on the menu: " << home["ui"]["dialogs"];
    EXPECT_EQ(rank["ui"]["pages"], nlohmann::json::array({"ContainAchievement"}));
}

TEST_F(HeroPageScenario, BuyingWithExactlyEnoughCoinsLeavesNoneAndTheNextRunUsesTheHero) {
    Seed({{"SaveCoin", "6000"}});  // hero 003's price
    // The dump at the end, taken after going home, so it shows the menu's hero and not the
    // preview.
    const nlohmann::json end =
        Play("buy", std::string(kReady) +
                        "dump menu.json\ntap ButtonHero\nwait 0.5\ntap Hero003\nwait 0.2\ndump preview.json\n"
                        "tap ButtonCoinHero\nwait 0.2\ndump bought.json\ntap ButtonGoHome\nwait 0.5\n");
    EXPECT_EQ(Label(Dump("preview"), "ButtonCoinHero"), "6000");
    // Buying also puts the hero in use: no second tap is needed between the price and SELECTED.
    EXPECT_EQ(Label(Dump("bought"), "ButtonCoinHero"), "SELECTED");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["modules"]["totalCoin"], 0);
    EXPECT_EQ(end["modules"]["codeHeroUse"], "003");
    EXPECT_EQ(end["hero"]["idHero"], "003") << "home rebuilt the menu with the bought hero";
    // A different instance shows that the hero was built anew, which the code alone wouldn't
    // prove.
    EXPECT_NE(end["hero"]["instance"], Dump("menu")["hero"]["instance"]);

    // Coins, unlock list and the hero in use were saved together and hold after a restart.
    const nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["SaveCoin"], "0");
    EXPECT_EQ(prefs["SaveHeroUnlock"], "001;003");
    EXPECT_EQ(prefs["SaveBodyHero"], "003");
    // No Seed before this launch: it starts from what the first one saved.
    const nlohmann::json again = Play("restart", std::string(kReady) + "tap ButtonHero\nwait 0.5\n");
    EXPECT_EQ(again["modules"]["totalCoin"], 0);
    EXPECT_EQ(List(again, "listHeroUnlock"), (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Label(again, "ButtonCoinHero"), "SELECTED") << "the page opens on the hero in use";
}

TEST_F(HeroPageScenario, OneCoinShortShowsTheErrorForASecondIgnoresClicksAndSavesNothing) {
    Seed({{"SaveCoin", "5999"}});
    // Counted from the first buy tap, the dumps come at 0.3, 0.7 and 1.2 s and the second tap at
    // 0.3 s. The error ends after 1 s, so the last dump shows the price again. Had the second tap
    // restarted it, the error would last until 1.3 s and still be there.
    Play("short", std::string(kReady) +
                      "tap ButtonHero\nwait 0.5\ntap Hero003\nwait 0.2\ntap ButtonCoinHero\nwait 0.3\ndump error.json\n"
                      "tap ButtonCoinHero\nwait 0.4\ndump still.json\nwait 0.5\ndump back.json\n");
    EXPECT_EQ(Label(Dump("error"), "ButtonCoinHero"), "Not enough coins");
    // The second click fell inside the error: it neither bought nor restarted the second.
    EXPECT_EQ(Label(Dump("still"), "ButtonCoinHero"), "Not enough coins");
    EXPECT_EQ(Label(Dump("back"), "ButtonCoinHero"), "6000");
    EXPECT_EQ(Dump("back")["modules"]["totalCoin"], 5999);

    const nlohmann::json again = Play("restart", std::string(kReady));
    EXPECT_EQ(again["modules"]["totalCoin"], 5999);
    EXPECT_EQ(List(again, "listHeroUnlock"), (std::vector<std::string>{"001"}));
    EXPECT_EQ(again["modules"]["codeHeroUse"], "001");
    // Seed wrote only the coins, so this key could have come only from a purchase being saved.
    EXPECT_FALSE(Prefs().contains("SaveHeroUnlock"));
}

TEST_F(HeroPageScenario, ChoosingAnOwnedHeroSavesItAndPlayRebuildsBeforeTheRun) {
    // Hero 004 and board 007 are owned from the start, so the same buttons choose them instead of
    // buying and no coins are needed.
    Seed({{"SaveHeroUnlock", "001;004"}, {"SaveSkisUnlock", "001;007"}});
    const nlohmann::json run =
        Play("choose", std::string(kReady) +
                           "dump menu.json\ntap ButtonHero\nwait 0.5\ntap Hero004\nwait 0.2\ndump preview.json\n"
                           "tap ButtonCoinHero\nwait 0.1\ntap TabSkis\nwait 0.5\ntap Skis007\nwait 0.1\ntap ButtonCoinSkis\n"
                           "wait 0.1\ndump chosen.json\ntap ButtonPlay\nwait 1.5\n");
    // Owned but not in use, which is neither a price nor SELECTED.
    EXPECT_EQ(Label(Dump("preview"), "ButtonCoinHero"), "UNLOCKED");
    EXPECT_EQ(Label(Dump("chosen"), "ButtonCoinSkis"), "SELECTED");
    EXPECT_EQ(Dump("chosen")["modules"]["statusGame"], 5) << "over: the main page must rebuild";
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(run["hero"]["idHero"], "004");
    EXPECT_EQ(run["hero"]["idSkis"], "007");
    EXPECT_NE(run["hero"]["instance"], Dump("menu")["hero"]["instance"]) << "rebuilt first";
    // 1.5 s after Play the status must have left 5 and be 1 or 2.
    EXPECT_GE(run["modules"]["statusGame"].get<int>(), 1) << "and the run started";
    EXPECT_LE(run["modules"]["statusGame"].get<int>(), 2);
    EXPECT_EQ(Prefs()["SaveBodyHero"], "004");
    EXPECT_EQ(Prefs()["SaveSkisHero"], "007");

    // A launch with no taps: the menu itself must come up with the saved hero and board.
    const nlohmann::json again = Play("restart", std::string(kReady));
    EXPECT_EQ(again["hero"]["idHero"], "004");
    EXPECT_EQ(again["hero"]["idSkis"], "007");
}

TEST_F(HeroPageScenario, PlayWithoutAChangeStartsTheRunOnTheSameScene) {
    // Hero002 is tapped in the list but ButtonCoinHero isn't, so the preview must change neither
    // the run nor the saved values.
    const nlohmann::json run =
        Play("play", std::string(kReady) + "dump menu.json\ntap ButtonHero\nwait 0.5\ntap Hero002\nwait 0.2\n"
                                           "tap ButtonPlay\nwait 1.5\n");
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(run["hero"]["instance"], Dump("menu")["hero"]["instance"]) << "no rebuild";
    EXPECT_EQ(run["hero"]["idHero"], "001") << "only previewed, not chosen";
    EXPECT_GE(run["modules"]["statusGame"].get<int>(), 1);
    EXPECT_LE(run["modules"]["statusGame"].get<int>(), 2);
    EXPECT_FALSE(Prefs().contains("SaveBodyHero"));
}

TEST_F(HeroPageScenario, ACodeInUseThatNoTemplateCarriesFallsBackTo001) {
    // Seed gives both codes proper twins, so they are turned down for having no template and not
    // for a twin that doesn't match.
    Seed({{"SaveBodyHero", "999"}, {"SaveSkisHero", "042"}});
    const nlohmann::json menu = Play("tampered", std::string(kReady));
    ASSERT_TRUE(menu["hero"].is_object()) << "the game never runs without a hero";
    EXPECT_EQ(menu["hero"]["idHero"], "001");
    EXPECT_EQ(menu["hero"]["idSkis"], "001");
    // Each replaced code leaves its own log line, naming the code that was saved.
    EXPECT_TRUE(HasLog(menu, "Hero code 999 is not in the catalogue: using 001"));
    EXPECT_TRUE(HasLog(menu, "Hoverboard code 042 is not in the catalogue: using 001"));
}

}  // namespace
