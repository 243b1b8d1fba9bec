/*
 * Starts the game program through the shell inside a temporary folder that one object owns, and
 * reads back what the program leaves there. Seed writes saved values into the folder's data
 * directory, so it has to come before Play or PlayBot, which both go through Run. Each run puts
 * its dump and its error output in the same folder, where Read and Errors find them until the
 * destructor removes it.
 */
#include "tests/scenario/ScenarioGame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/store/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace fs = std::filesystem;

namespace kv::test {

namespace {

// A port on this machine that nothing listens on: the game's score posts and rooms fail at once
// instead of reaching a service some other program runs.
int ClosedPort() {
    // Binding with port 0 lets the system choose a free port, and getsockname reads back which one
    // it was. The socket never listens, so connections to that port are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Stays the answer when the socket, the bind or the lookup fails.
    int port = 9;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace

ScenarioGame::ScenarioGame(const std::string& name)
    : dir_(fs::temp_directory_path() / ("karvolin-" + name + "-" + std::to_string(::getpid()))) {
    // A folder left under the same name and process id would carry its old saves into this run.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
}

ScenarioGame::~ScenarioGame() {
    if (!std::getenv("KARVOLIN_KEEP_SCENARIO")) fs::remove_all(dir_);
}

void ScenarioGame::Seed(const std::map<std::string, std::string>& saved) {
    // The key comes from the same device id that Run passes to the program, so both sides work
    // with one key.
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(kDeviceId);
    PreferenceStore::OpenShared(dir_ / "data");
    // Saved by this build: a new build would restart the track and drop a seeded resume point.
    PreferenceStore::Shared().SetInt("SaveVersionCode", Modules::versionCode);
    for (const auto& [key, value] : saved) SaveLoadData::SaveData(key, value, true);
    SaveLoadData::ResetKey();
}

bool ScenarioGame::Play(const std::string& script, const std::string& extraArgs) {
    std::ofstream(dir_ / "script.txt") << script;
    return Run("--script script.txt " + extraArgs);
}

bool ScenarioGame::PlayBot(int frames) { return Run("--bot --frames " + std::to_string(frames)); }

bool ScenarioGame::Run(const std::string& args) {
    const std::string port = std::to_string(ClosedPort());
    // The fixed seed, clock and device id keep runs repeatable. The cd comes first because the
    // script, the dump and err.txt are named relative to the folder.
    const std::string cmd = "cd " + dir_.string() + " && " + std::string(KARVOLIN_EXE) +
                            " --headless --seed 7 --lang " + lang + " --clock 2026-12-23T10:00:00 --device-id " + kDeviceId +
                            " --data-dir " + (dir_ / "data").string() + " --services http://127.0.0.1:" + port +
                            " --relay 127.0.0.1:" + port + " --dump dump.json " + args + " 2>err.txt";
    return std::system(cmd.c_str()) == 0;
}

nlohmann::json ScenarioGame::Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    if (!in) return {};
    // With exceptions off, malformed text gives a discarded value instead of a throw; a missing
    // file gives a null one above.
    return nlohmann::json::parse(in, nullptr, false);
}

std::string ScenarioGame::Errors() const {
    std::ifstream in(dir_ / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace kv::test
