/*
 * Runs the real program as a child process on a scripted set of taps and swipes, then checks the
 * JSON dump it leaves behind. Each test picks a scratch directory, lets PlayScript clear it and
 * run the script there, and reads the final dump plus any dumps the script wrote midway. A failed
 * fatal assertion returns before the closing cleanup, so the directory stays on disk for
 * inspection.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

bool Contains(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A missing file gives null and unparsable text gives a discarded value instead of an exception;
// neither is an object, so the callers' is_object() assertions catch both.
nlohmann::json ReadDump(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

fs::path ScratchDir(const std::string& name) {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    return fs::temp_directory_path() / ("karvolin-" + name + "-" + std::to_string(::getpid()));
}

// Plays a script with the real program, headless, on a fresh data folder, and reads its dump.
// The script's own `dump` lines write beside it, in `dir`.
nlohmann::json PlayScript(const std::string& script, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path dump = dir / "dump.json";
    // The cd makes relative file names in the script's dump lines land in dir, where the tests
    // look for them.
    const std::string cmd = "cd " + dir.string() + " && " + std::string(KARVOLIN_EXE) +
                            " --headless --seed 7 --lang en --services http://127.0.0.1:9 --relay 127.0.0.1:9 --data-dir " + (dir / "data").string() + " --script " +
                            (fs::path(SCENARIO_DIR) / script).string() + " --dump " + dump.string() + " 2>" +
                            (dir / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadDump(dump);
}

float HeroX(const nlohmann::json& dump) {
    const nlohmann::json& hero = dump["hero"];
    // Without a hero the result is 1000, far outside the tolerances used here, so the comparison
    // fails plainly.
    return hero.is_object() ? hero["position"][0].get<float>() : 1000.0f;
}

TEST(TapToPlayScenario, TapOnTheMainPageStartsALiveRunWithTheRunScreen) {
    const fs::path dir = ScratchDir("tap");
    const nlohmann::json dump = PlayScript("tap_to_play.txt", dir);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump.value("scene", ""), "MainGame");
    EXPECT_EQ(dump["modules"]["statusGame"], 2) << "play";
    ASSERT_TRUE(dump.contains("ui"));
    const nlohmann::json& pages = dump["ui"]["pages"];
    EXPECT_TRUE(Contains(pages, "ContainUIPlay")) << pages;
    EXPECT_FALSE(Contains(pages, "ContainUIMenu")) << pages;
    EXPECT_TRUE(dump["ui"]["dialogs"].empty()) << dump["ui"]["dialogs"];
    EXPECT_EQ(dump["ui"]["labels"]["textCoinPlay"], "0");
    // The chosen hero rides the middle lane on the track.
    ASSERT_TRUE(dump["hero"].is_object()) << dump["hero"];
    EXPECT_EQ(dump["hero"]["statusHero"], "run");
    EXPECT_NEAR(HeroX(dump), 0.0f, 0.01f);
    EXPECT_NEAR(dump["hero"]["position"][1].get<float>(), 0.0f, 0.5f);
    fs::remove_all(dir);
}

TEST(TapToPlayScenario, ASwipeLeftDuringTheRunTakesTheHeroToTheLeftLane) {
    const fs::path dir = ScratchDir("swipe");
    const nlohmann::json dump = PlayScript("swipe_left.txt", dir);
    const nlohmann::json before = ReadDump(dir / "before.json");
    ASSERT_TRUE(before.is_object() && dump.is_object());
    EXPECT_EQ(before["modules"]["statusGame"], 2) << "live before the swipe";
    EXPECT_NEAR(HeroX(before), 0.0f, 0.01f);
    EXPECT_EQ(dump["modules"]["statusGame"], 2) << "still running after it";
    EXPECT_NEAR(HeroX(dump), -5.0f, 0.01f);
    EXPECT_EQ(dump["hero"]["numberLaneOld"], -1);
    fs::remove_all(dir);
}

}  // namespace
