#include "app/karvolin/GameDump.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace kv {
namespace {
std::map<std::string, std::function<nlohmann::json()>>& Sections() {
    static std::map<std::string, std::function<nlohmann::json()>> sections;
    return sections;
}
}  // namespace

void GameDump::AddSection(const std::string& name, std::function<nlohmann::json()> build) {
    Sections()[name] = std::move(build);
}

nlohmann::json GameDump::Snapshot() {
    nlohmann::json j;
    for (const auto& [name, build] : Sections()) j[name] = build();
    j["log"] = Debug::Lines();
    j["scene"] = SceneManager::ActiveSceneName();
    j["frame"] = Time::frameCount;
    j["time"] = Time::time;
    return j;
}

bool GameDump::Write(const std::string& file) {
    std::ofstream out(file);
    if (!out) return false;
    out << Snapshot().dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace kv
