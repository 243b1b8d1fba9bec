#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A player's start in a window, from the menu through the loading screen to the main page: the
// log says once when the menu showed and once when the tap to play showed, in that order.
TEST(StartupClock, AWindowedStartLogsTheMenuThenTheTapToPlay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / ("karvolin-startup-clock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "start.txt") << "tap ButtonPlay\nwait 4.5\n";
    const std::string cmd = std::string(KARVOLIN_EXE) + " --data-dir " + (dir / "data").string() +
                            " --lang en --services http://127.0.0.1:9 --relay 127.0.0.1:9 --script " +
                            (dir / "start.txt").string() + " --dump " + (dir / "d.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir / "d.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_TRUE(dump["ui"]["buttons"].dump().find("ButtonTapToPlay") != std::string::npos);
    const std::regex line("(Menu shown|Tap to play shown) after [0-9]+ ms \\([0-9]+ ms of the game thread\\)");
    std::vector<std::string> seen;
    std::smatch m;
    for (const auto& l : dump["log"]) {
        const std::string text = l.get<std::string>();
        if (std::regex_match(text, m, line)) seen.push_back(m[1]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu shown", "Tap to play shown"}));
    fs::remove_all(dir);
}

}  // namespace
