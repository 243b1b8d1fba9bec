/*
 * Runs the built program as a separate process on a written script and judges its video recording
 * by what it leaves behind. Play writes the script, starts the program and waits for it to end;
 * dump commands in the script save the program's state as JSON, which Dump reads afterwards. The
 * video is examined with ffprobe and ffmpeg, and messages are looked up in the saved stderr. These
 * files share the folder dir_, so Play has to succeed before the results mean anything.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Returns a command's stdout as raw bytes, zeros included, or an empty string if it can't be
// started. The exit status is dropped, so a failing tool shows up as missing output.
std::string Output(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    return out;
}

// The real game in a window on the virtual display, driven by a script, the bot keeping the hero
// alive; its videos go to a folder of the test's own.
class RecordingScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("karvolin-video-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. Only data is created
        // here: a videos folder has to come from the program, which the headless test relies on.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs the suite under Xvfb)";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script; returns the exit code. `prefix` goes before the program (limits).
    int Play(const std::string& script, const std::string& options = "", const std::string& prefix = "") {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = prefix + "env LIBGL_ALWAYS_SOFTWARE=1 XDG_VIDEOS_DIR=" + (dir_ / "videos").string() + " " +
                                KARVOLIN_EXE + " --data-dir " + (dir_ / "data").string() +
                                " --seed 1 --bot --lang en --services http://127.0.0.1:9 --relay 127.0.0.1:9 --script " + (dir_ / "script.txt").string() + " " + options +
                                " 2>" + (dir_ / "err.txt").string();
        // The whole command sits in single quotes, so the paths, options and prefix must not
        // contain one. A limit set by prefix holds for that shell and its children, not for the
        // test process.
        return WEXITSTATUS(std::system(("sh -c '" + cmd + "'").c_str()));
    }
    // A missing or incomplete file makes parse throw, which gtest reports as a failure of the
    // test.
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir_ / name);
        return nlohmann::json::parse(in);
    }
    std::string D(const std::string& name) const { return (dir_ / name).string(); }
    std::string Err() const {
        std::ifstream in(dir_ / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Clickable(const nlohmann::json& dump, const std::string& name) {
        for (const auto& b : dump["ui"]["buttons"])
            if (b["name"] == name) return true;
        return false;
    }
    // Without a readable duration the result is 0, since atof turns empty text into 0, and that
    // lies outside the ranges the tests accept.
    static double Seconds(const std::string& file) {
        return std::atof(Output("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "'").c_str());
    }

    fs::path dir_;
};

// Ends in a newline so that further commands can be appended directly.
constexpr const char* kIntoARun = "wait 0.5\ntap ButtonPlay\nwait 10\n";

TEST_F(RecordingScenarioTest, RecordPauseResumeAndStopMakeOnePlayableFileOfTheRecordedTime) {
    const std::string script = std::string(kIntoARun) + "tap ButtonRecord\ndump " + D("1.json") +
                               "\nwait 10\ntap ButtonRecord\ndump " + D("2.json") +
                               "\nwait 3\ntap ButtonRecord\ndump " + D("3.json") +
                               "\nwait 5\ntap ButtonStopRecord\ndump " + D("4.json") + "\n";
    ASSERT_EQ(Play(script), 0) << Err();
    // The status is 1 while recording, 2 while paused and 0 once stopped: the second tap on
    // ButtonRecord pauses and the third resumes.
    const std::pair<const char*, std::pair<int, const char*>> states[] = {
        {"1.json", {1, "start"}}, {"2.json", {2, "stop"}}, {"3.json", {1, "start"}}, {"4.json", {0, "stop"}}};
    for (const auto& [file, expected] : states) {
        const nlohmann::json record = Dump(file)["ui"]["record"];
        EXPECT_EQ(record["statusRecord"], expected.first) << file;
        EXPECT_EQ(record["tint"], expected.second) << file;
    }
    const nlohmann::json last = Dump("4.json")["recorder"];
    EXPECT_EQ(last["isEnable"], true);
    EXPECT_EQ(last["recording"], false);
    const std::string file = last["file"];
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::path(file).parent_path() == dir_ / "videos" / "Karvolin");
    EXPECT_TRUE(fs::exists(file + ".jpg"));

    // 10 s and 5 s recorded, the 3 s pause left out.
    EXPECT_NEAR(Seconds(file), 15.0, 0.3);
    EXPECT_EQ(Output("ffprobe -v error -select_streams v -show_entries stream=codec_name,width,height -of csv=p=0 '" +
                     file + "'"),
              "h264,240,400\n");
    // A frame from the middle shows the game: a picture with detail, not a flat or empty frame.
    const std::string rgb = Output("ffmpeg -v error -ss 12 -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt gray -");
    // Gray output is one byte per pixel. Second 12 of the video lies past the join at 10 s, so the
    // picture comes from the part recorded after the pause.
    ASSERT_EQ(rgb.size(), 240u * 400u);
    double sum = 0.0, squares = 0.0;
    for (unsigned char c : rgb) {
        sum += c;
        squares += static_cast<double>(c) * c;
    }
    const double mean = sum / rgb.size();
    // This is the standard deviation of the brightness, the root of the mean square less the
    // squared mean; a flat frame gives 0.
    EXPECT_GT(std::sqrt(squares / rgb.size() - mean * mean), 20.0);
}

TEST_F(RecordingScenarioTest, TheShareButtonFollowsWhetherThereIsAVideoAndSharingHandsItOver) {
    const std::string pause = "tap ButtonPause\nwait 0.5\n";
    const std::string resume = "tap ButtonResume\nwait 4\n";
    const std::string script = std::string(kIntoARun) + pause + "dump " + D("before.json") + "\n" + resume +
                               // stopping while paused ends the recording
                               "tap ButtonRecord\nwait 1\ntap ButtonRecord\nwait 0.5\ntap ButtonStopRecord\ndump " +
                               D("stopped.json") + "\n" + pause + "dump " + D("after.json") + "\n" +
                               "tap ButtonShareVideo\nwait 0.5\ndump " + D("share.json") +
                               "\ntap ButtonCopyPath\ntap ButtonCloseShare\nwait 0.5\ndump " + D("shared.json") + "\n" +
                               resume + pause + "dump " + D("again.json") + "\n";
    ASSERT_EQ(Play(script), 0) << Err();
    EXPECT_FALSE(Clickable(Dump("before.json"), "ButtonShareVideo"));
    EXPECT_EQ(Dump("stopped.json")["ui"]["record"]["statusRecord"], 0);
    EXPECT_EQ(Dump("stopped.json")["recorder"]["recording"], false);
    EXPECT_TRUE(Clickable(Dump("after.json"), "ButtonShareVideo"));
    const nlohmann::json share = Dump("share.json");
    EXPECT_TRUE(Clickable(share, "ButtonPlayVideo") && Clickable(share, "ButtonOpenFolder") &&
                Clickable(share, "ButtonCopyPath"));
    // Sharing uses the video up: it no longer counts as available, though its file is still named,
    // and the pause menu opened again afterwards has no share button.
    EXPECT_EQ(Dump("shared.json")["recorder"]["isAvailableVideo"], false);
    EXPECT_NE(Err().find("Video path copied: " + std::string(Dump("shared.json")["recorder"]["file"])),
              std::string::npos);
    EXPECT_FALSE(Clickable(Dump("again.json"), "ButtonShareVideo"));
}

TEST_F(RecordingScenarioTest, AFullDiskStopsTheRecordingOnceKeepsWhatWasWrittenAndTheRunGoesOn) {
    // Files of this process may not grow past 300 KiB: the video reaches it within seconds.
    const std::string script = std::string(kIntoARun) + "tap ButtonRecord\nwait 20\ndump " + D("full.json") + "\n";
    ASSERT_EQ(Play(script, "", "ulimit -f 300; "), 0) << Err();
    const nlohmann::json dump = Dump("full.json");
    EXPECT_EQ(dump["recorder"]["recording"], false);
    int told = 0;
    for (const auto& line : dump["log"])
        if (std::string(line).starts_with("Recording stopped:")) ++told;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(dump["modules"]["statusGame"], 2);  // still playing
    const std::string file = dump["recorder"]["file"];
    const double seconds = Seconds(file);
    // More than 1 s means the cut-off file can still be read; less than 19 of the 20 s waited
    // means recording did end early.
    EXPECT_GT(seconds, 1.0) << file;
    EXPECT_LT(seconds, 19.0);
}

TEST_F(RecordingScenarioTest, WithoutAWindowRecordingIsUnavailableAndTheButtonsKeepTheirState) {
    const std::string script = std::string(kIntoARun) + "tap ButtonRecord\ndump " + D("headless.json") + "\n";
    // The tap on ButtonRecord has to be without effect: statusRecord stays 0 and not even the
    // videos folder is made.
    ASSERT_EQ(Play(script, "--headless"), 0) << Err();
    const nlohmann::json dump = Dump("headless.json");
    EXPECT_EQ(dump["recorder"]["isEnable"], false);
    EXPECT_EQ(dump["ui"]["record"]["statusRecord"], 0);
    EXPECT_FALSE(fs::exists(dir_ / "videos"));
}

}  // namespace
