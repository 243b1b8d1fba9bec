/*
 * Starts the built game executable as a child process and judges it from outside, by its exit
 * code, its stderr text, its JSON dump and the files in its data directory. Each test gets a
 * directory of its own, and the starts within one test share it, so what one start saves is what
 * the next one loads. The order of starts is therefore part of the scenario. Where the date
 * matters it is passed on the command line, so day changes do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the real program headless into the loading scene, which loads the saved progress, and
// reads its dump.
class HeadlessStart : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run side by side out of each
        // other's files. Clearing first matters because a process id can come round again.
        dir_ = fs::temp_directory_path() / ("karvolin-cli-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Both the dump and the error file keep their names between starts, so the exit code is what
    // tells a fresh dump from one left by the start before. The extra text goes in last, after the
    // fixed options.
    nlohmann::json Start(const std::string& clock, const std::string& extra = "") {
        const fs::path dump = dir_ / "d.json";
        const std::string cmd = std::string(KARVOLIN_EXE) + " --headless --data-dir " + (dir_ / "data").string() +
                                " --clock " + clock + " --lang en --scene LoadData --frames 1 --dump " + dump.string() + " " +
                                extra + " 2>" + (dir_ / "err.txt").string();
        // An ASSERT would not compile in a function that returns a value. A failed start is
        // recorded with its command and the code goes on to parse, which throws if there is no
        // dump.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    }
    nlohmann::json Prefs() {
        std::ifstream in(dir_ / "data" / "prefs.json");
        return nlohmann::json::parse(in);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next start reads it.
    void WritePrefs(const nlohmann::json& j) { std::ofstream(dir_ / "data" / "prefs.json") << j.dump(2); }

    fs::path dir_;
};

}  // namespace

TEST_F(HeadlessStart, FirstLaunchShowsDefaultsAndASecondStartTheSameDayKeepsTheDailyState) {
    nlohmann::json first = Start("2026-12-23T10:00:00");
    const nlohmann::json& m = first["modules"];
    EXPECT_EQ(m["totalUseGame"], 1);
    EXPECT_EQ(m["totalCoin"], 0);
    EXPECT_EQ(m["newMissions"], true);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "device-id"));

    // Still the same date 8.5 hours later: the use count goes from 1 to 2, but the missions are
    // not new.
    nlohmann::json second = Start("2026-12-23T18:30:00");
    EXPECT_EQ(second["modules"]["totalUseGame"], 2);
    EXPECT_EQ(second["modules"]["newMissions"], false);

    // Only 13.5 hours after the last start, yet the missions are new: the calendar date decides,
    // not a full 24 hours.
    nlohmann::json nextDay = Start("2026-12-24T08:00:00");
    EXPECT_EQ(nextDay["modules"]["newMissions"], true);
}

TEST_F(HeadlessStart, AHandEditedValueReadsBackAsItsDefault) {
    Start("2026-12-23T10:00:00");
    nlohmann::json prefs = Prefs();
    // Checked before the edit because operator[] would quietly add a missing key, and the test
    // would then alter nothing the program had saved.
    ASSERT_TRUE(prefs.contains("SaveOldDay")) << prefs.dump();
    // The day of the last start, edited by hand: its twin no longer matches, so the value reads as
    // never saved and this same-day start counts as a new day.
    prefs["SaveOldDay"] = "23;12;2025";
    WritePrefs(prefs);
    EXPECT_EQ(Start("2026-12-23T10:10:00")["modules"]["newMissions"], true);
    // Saved again as a fresh pair, it holds.
    EXPECT_EQ(Start("2026-12-23T10:20:00")["modules"]["newMissions"], false);
}

TEST_F(HeadlessStart, ServiceAddressesComeFromTheSettingsFileAndTheCommandLineWins) {
    EXPECT_EQ(Start("2026-12-23T10:00:00")["modules"]["linkPost"], "http://127.0.0.1:8080/PostScoreKV.php");

    std::ofstream(dir_ / "data" / "settings.json") << R"({"services": "http://10.1.2.3:9000/", "relay": "relay.lan:6000"})";
    // The base in the file ends in a slash and the one on the command line below does not; both
    // must give exactly one slash before the page name.
    EXPECT_EQ(Start("2026-12-23T10:00:00")["modules"]["linkGetMissions"], "http://10.1.2.3:9000/GetMissions.php");
    EXPECT_EQ(Start("2026-12-23T10:00:00", "--services https://scores.example:8443")["modules"]["linkGet"],
              "https://scores.example:8443/GetScoreKV.php");

    // A damaged file is passed over with a log line, the built-in addresses stay.
    std::ofstream(dir_ / "data" / "settings.json") << R"({"services": 42})";
    // Start also expects exit code 0, so a wrong type in the file must not end the program, unlike
    // a bad option.
    EXPECT_EQ(Start("2026-12-23T10:00:00")["modules"]["linkPost"], "http://127.0.0.1:8080/PostScoreKV.php");
}

TEST_F(HeadlessStart, ABadAddressOnTheCommandLineStopsWithItsReason) {
    // In order: a scheme that is not accepted, no host, no port, a port above 65535, and a port
    // without a host.
    const std::pair<const char*, const char*> cases[] = {
        {"--services ftp://host", "services address"},
        {"--services http://", "services address"},
        {"--relay 127.0.0.1", "relay address"},
        {"--relay host:99999", "relay address"},
        {"--relay :5055", "relay address"},
    };
    for (auto [option, reason] : cases) {
        const std::string cmd = std::string(KARVOLIN_EXE) + " --headless --data-dir " + (dir_ / "data").string() +
                                " --frames 1 " + option + " 2>" + (dir_ / "err.txt").string();
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, so the program's own exit code has to be taken out of
        // it before comparing.
        EXPECT_EQ(WEXITSTATUS(status), 2) << option;
        std::ifstream in(dir_ / "err.txt");
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(err.find(reason), std::string::npos) << option << ": " << err;
    }
}

TEST_F(HeadlessStart, TheDumpListsTheButtonsAPlayerCanPressWithTheirPage) {
    // No scene is named here and 30 frames run instead of one, so the program gets from its own
    // starting point to a page with buttons.
    const fs::path dump = dir_ / "menu.json";
    const std::string cmd = std::string(KARVOLIN_EXE) + " --headless --data-dir " + (dir_ / "data").string() +
                            " --lang en --frames 30 --services http://127.0.0.1:9 --dump " + dump.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    const nlohmann::json buttons = nlohmann::json::parse(in)["ui"]["buttons"];
    ASSERT_TRUE(buttons.is_array());
    bool play = false;
    for (const auto& b : buttons) {
        EXPECT_TRUE(b["name"].is_string() && b["label"].is_string() && b["in"].is_string()) << b.dump();
        if (b["name"] == "ButtonPlay") play = true;
    }
    EXPECT_TRUE(play) << buttons.dump();
}
