// The real program against damaged files, a second copy of itself and a hostile picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/store/DeviceIdentifier.h"
#include "state/SaveLoadData.h"
#include "tests/support/FakeScoreServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool AnyLine(const nlohmann::json& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.is_string() && line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

class HostileStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("karvolin-hostile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path data() const { return dir_ / "data"; }

    // The command line of one headless session; `timeout` turns a hang into a failed exit code.
    std::string Command(const std::string& options, const std::string& name) const {
        return "timeout 60 " + std::string(KARVOLIN_EXE) + " --headless --lang en --data-dir " + data().string() +
               " --dump " + (dir_ / (name + ".json")).string() + " " + options + " 2>" +
               (dir_ / (name + ".err")).string();
    }
    int Run(const std::string& options, const std::string& name) const {
        const int status = std::system(Command(options, name).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir_ / (name + ".json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string Err(const std::string& name) const { return ReadText(dir_ / (name + ".err")); }
    // A start into the loading scene, which loads the saved progress.
    nlohmann::json Start(const std::string& name, const std::string& clock = "2026-12-23T10:00:00") {
        EXPECT_EQ(Run("--clock " + clock + " --scene LoadData --frames 1", name), 0) << Err(name);
        return Dump(name);
    }
    fs::path Script(const std::string& text) const {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << text;
        return file;
    }

    fs::path dir_;
};

// The score boards list an avatar that is the 44-byte PNG whose chunk runs past the end of the
// file. The boards still show, the picture is refused with its reason, and the player leaves.
TEST_F(HostileStart, AHostileAvatarNeverStopsTheScoreBoards) {
    const std::string endless =
        "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c48927000001744558746b0076";
    std::string png;
    for (size_t i = 0; i < endless.size(); i += 2)
        png += static_cast<char>(std::stoi(endless.substr(i, 2), nullptr, 16));
    ASSERT_EQ(png.size(), 44u);
    std::atomic<int> pictureAsked{0};
    kv::test::LocalServer pictures([&](httplib::Server& s) {
        s.Get("/avatar.png", [&](const httplib::Request&, httplib::Response& res) {
            ++pictureAsked;
            res.set_content(png, "image/png");
        });
    });
    kv::test::FakeScoreServer scores;
    scores.SetAnswer("/PostScoreKV.php", "Done");
    scores.SetAnswer("/GetScoreKV.php", "Ann;" + pictures.Url("/avatar.png") + ";900\nBo;Null;500");
    scores.SetAnswer("/GetScoreCountryKV.php", "Ann;" + pictures.Url("/avatar.png") + ";900");
    scores.SetAnswer("/GetDataMultiplayerKV.php", "Di;Null;4");
    // Headless frames run far faster than the loopback answers arrive, so the boards get fifteen
    // minutes of game time (a second or more of real time) to fill in.
    std::string waits;
    for (int i = 0; i < 30; ++i) waits += "wait 30\n";
    const fs::path script = Script("wait 0.5\ntap ButtonPlay\nwait 4\ntap ButtonRanking\n" + waits + "dump " +
                                   (dir_ / "boards.json").string() + "\ntap ButtonGoHome\nwait 1\n");
    ASSERT_EQ(Run("--seed 7 --services " + scores.Base() + " --script " + script.string(), "end"), 0) << Err("end");
    EXPECT_GE(pictureAsked.load(), 1) << "the avatar was downloaded";
    EXPECT_FALSE(scores.RequestsTo("/GetScoreKV.php").empty());
    const nlohmann::json boards = Dump("boards");
    ASSERT_TRUE(boards.is_object());
    EXPECT_EQ(boards["ui"]["pages"], nlohmann::json::array({"ContainAchievement"}));
    EXPECT_TRUE(AnyLine(boards["log"],
                        pictures.Url("/avatar.png") + " not shown: bad PNG: chunk tEXt runs past the end of the file"))
        << boards["log"];
    const nlohmann::json end = Dump("end");
    EXPECT_GT(end["frame"].get<int>(), boards["frame"].get<int>());
    EXPECT_EQ(end["ui"]["pages"], nlohmann::json::array({"ContainMainGame", "ContainUIMenu"}));
}

// A second game on the data folder of a running one says so and stops before touching any file;
// once the first has ended, the folder is free again.
TEST_F(HostileStart, ASecondGameOnTheSameDataFolderStopsAndSaysWhy) {
    ASSERT_EQ(Start("before")["modules"]["totalUseGame"], 1);
    // The first game waits on a script that only arrives when the test writes it.
    const fs::path fifo = dir_ / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path lock = data() / "karvolin.lock";
    const std::string stale = ReadText(lock);  // the process number of the start above
    const std::string first = "exec " + Command("--scene LoadData --script " + fifo.string(), "first");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", first.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Whatever happens below, the first game does not outlive the test.
    struct Reaper {
        pid_t pid;
        bool reaped = false;
        ~Reaper() {
            if (reaped) return;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    // Ready once the first game has written its process number into the lock file.
    auto holds = [&] {
        const std::string text = ReadText(lock);
        return text != stale && text.find('\n') != std::string::npos;
    };
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!holds() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(holds()) << Err("first");
    // The lock comes early in its start; once it opens its script it has saved what the start
    // saves (the launch count), so the store read next is the one the second game must leave.
    int script = -1;
    while ((script = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    ASSERT_GE(script, 0) << Err("first");
    const std::string holderText = ReadText(lock);
    const std::string holder = holderText.substr(0, holderText.find('\n'));
    const std::string prefsBefore = ReadText(data() / "prefs.json");

    EXPECT_EQ(Run("--scene LoadData --frames 1", "second"), 3);
    const std::string err = Err("second");
    EXPECT_NE(
        err.find("another Karvolin (process " + holder + ") is already playing on the data folder " + data().string()),
        std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir_ / "second.json"));
    EXPECT_EQ(ReadText(data() / "prefs.json"), prefsBefore) << "the second game saved nothing";

    const std::string line = "wait 0.1\n";
    EXPECT_EQ(::write(script, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(script);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    reaper.reaped = true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Err("first");
    EXPECT_EQ(Dump("first")["modules"]["totalUseGame"], 2);
    EXPECT_EQ(Start("after")["modules"]["totalUseGame"], 3);
}

// Coins saved in one session survive the identifier file being deleted, emptied, zero-filled or
// cut short before the next; the file comes back whole and the loss never reaches the store.
TEST_F(HostileStart, ADamagedIdentifierFileLosesNoProgressAcrossSessions) {
    const std::pair<const char*, std::string> damages[] = {
        {"deleted", ""}, {"emptied", ""}, {"zero-filled", std::string(33, '\0')}, {"cut to two characters", "ab"}};
    for (const auto& [name, content] : damages) {
        SCOPED_TRACE(name);
        fs::remove_all(data());
        fs::create_directories(data());
        Start("first");
        const std::string id = kv::DeviceIdentifier::Read(data()).id;
        ASSERT_TRUE(kv::DeviceIdentifier::IsWellFormed(id));
        // The coins as a session's save leaves them: the value and its twin under this device's key.
        nlohmann::json prefs = nlohmann::json::parse(ReadText(data() / "prefs.json"));
        prefs["SaveCoin"] = "1347";
        prefs["SaveCoinmh"] = kv::SaveLoadData::MaHoaVigenere("1347", kv::SaveLoadData::KeyForDevice(id));
        std::ofstream(data() / "prefs.json") << prefs.dump(2);
        ASSERT_EQ(Start("saved")["modules"]["totalCoin"], 1347);

        if (std::string(name) == "deleted")
            fs::remove(data() / "device-id");
        else
            std::ofstream(data() / "device-id", std::ios::binary) << content;
        const nlohmann::json damaged = Start("damaged", "2026-12-23T11:00:00");
        EXPECT_EQ(damaged["modules"]["totalCoin"], 1347);
        EXPECT_EQ(damaged["modules"]["newMissions"], false) << "the day's saved state reads back too";
        EXPECT_TRUE(AnyLine(damaged["log"], "restored the identifier " + id)) << damaged["log"];
        EXPECT_EQ(kv::DeviceIdentifier::Read(data()).id, id);
        EXPECT_EQ(Start("later", "2026-12-23T12:00:00")["modules"]["totalCoin"], 1347);
    }
}

// A first launch where nothing can be written still plays, with the defaults, and says so.
TEST_F(HostileStart, AFirstLaunchThatCannotWriteRunsWithDefaultsAndSaysNothingWillBeSaved) {
    // Taking the names of the temporary files fails every atomic write, as a full or read-only disk
    // does, and works for any user.
    fs::create_directory(data() / "device-id.tmp");
    fs::create_directory(data() / "prefs.json.tmp");
    nlohmann::json dump = Start("blocked");
    EXPECT_EQ(dump["modules"]["totalCoin"], 0);
    EXPECT_EQ(dump["modules"]["totalUseGame"], 1);
    EXPECT_TRUE(AnyLine(dump["log"], "nothing will be saved: cannot create " + (data() / "device-id.tmp").string()))
        << dump["log"];
    EXPECT_FALSE(fs::exists(data() / "device-id"));
    EXPECT_FALSE(fs::exists(data() / "prefs.json"));

    // A data folder that cannot even be made.
    std::ofstream(dir_ / "file") << "x";
    const std::string cmd = "timeout 60 " + std::string(KARVOLIN_EXE) + " --headless --lang en --data-dir " +
                            (dir_ / "file" / "data").string() + " --scene LoadData --frames 1 --dump " +
                            (dir_ / "nofolder.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    dump = Dump("nofolder");
    EXPECT_EQ(dump["modules"]["totalUseGame"], 1);
    EXPECT_TRUE(AnyLine(dump["log"], "nothing will be saved: cannot use data folder")) << dump["log"];
}

}  // namespace
