#include "tests/scenario/ScenarioGame.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/store/PreferenceStore.h"
#include "state/SaveLoadData.h"

namespace fs = std::filesystem;

namespace kv::test {

ScenarioGame::ScenarioGame(const std::string& name)
    : dir_(fs::temp_directory_path() / ("karvolin-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
}

ScenarioGame::~ScenarioGame() {
    if (!std::getenv("KARVOLIN_KEEP_SCENARIO")) fs::remove_all(dir_);
}

void ScenarioGame::Seed(const std::map<std::string, std::string>& saved) {
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(kDeviceId);
    PreferenceStore::OpenShared(dir_ / "data");
    for (const auto& [key, value] : saved) SaveLoadData::SaveData(key, value, true);
    SaveLoadData::ResetKey();
}

bool ScenarioGame::Play(const std::string& script, const std::string& extraArgs) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string cmd = "cd " + dir_.string() + " && " + std::string(KARVOLIN_EXE) +
                            " --headless --seed 7 --lang en --clock 2026-12-23T10:00:00 --device-id " + kDeviceId +
                            " --data-dir " + (dir_ / "data").string() + " --script script.txt --dump dump.json " +
                            extraArgs + " 2>err.txt";
    return std::system(cmd.c_str()) == 0;
}

nlohmann::json ScenarioGame::Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

std::string ScenarioGame::Errors() const {
    std::ifstream in(dir_ / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace kv::test
