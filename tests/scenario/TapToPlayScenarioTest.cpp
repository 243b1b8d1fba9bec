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

// Plays a script with the real program, headless, on a fresh data folder, and reads its dump.
nlohmann::json PlayScript(const std::string& script, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path dump = dir / "dump.json";
    const std::string cmd = std::string(KARVOLIN_EXE) + " --headless --seed 7 --lang en --data-dir " +
                            (dir / "data").string() + " --script " + (fs::path(SCENARIO_DIR) / script).string() +
                            " --dump " + dump.string() + " 2>" + (dir / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(TapToPlayScenario, TapOnTheMainPageStartsALiveRunWithTheRunScreen) {
    const fs::path dir = fs::temp_directory_path() / ("karvolin-scenario-" + std::to_string(::getpid()));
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
    fs::remove_all(dir);
}

}  // namespace
