#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same seed, clock, device and inputs give the same game, byte for byte: a whole bot run
// played twice on fresh data folders dumps the same state. The services point at a closed port;
// the only wall-clock figure in the dump, how long the refused connection took, is masked.
TEST(Replay, ABotRunPlayedTwiceDumpsTheSameBytes) {
    const fs::path dir = fs::temp_directory_path() / ("karvolin-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        // One folder, emptied between the runs: its path shows in log lines.
        const fs::path data = dir / "data";
        const fs::path dump = dir / ("dump" + std::to_string(i) + ".json");
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string cmd = std::string(KARVOLIN_EXE) + " --headless --bot --seed 7 --clock 2026-12-23T10:00:00" +
                                " --device-id replay-device-0001 --lang en --frames 5400 --data-dir " + data.string() +
                                " --services http://127.0.0.1:9 --relay 127.0.0.1:9" +
                                " --dump " + dump.string() + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        dumps[i] = std::regex_replace(Read(dump), std::regex("after [0-9]+ ms"), "after N ms");
    }
    ASSERT_GT(dumps[0].size(), 1000u);
    // A run that got somewhere: the bot scored, so the dump holds a played game.
    EXPECT_NE(dumps[0].find("\"totalScore\""), std::string::npos);
    EXPECT_EQ(dumps[0], dumps[1]);
    fs::remove_all(dir);
}

}  // namespace
