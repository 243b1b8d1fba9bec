/*
 * Gathers the game's state into one JSON object and writes it to disk. Builders registered with
 * AddSection are kept in a shared map and called only when Snapshot runs, so each snapshot shows
 * the state of that moment. Write puts a snapshot into a side file first and moves it into place
 * once complete.
 */
#include "app/karvolin/GameDump.h"

#include <cstdio>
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
    // Set after the sections, so a section registered under one of these four names is
    // overwritten.
    j["log"] = Debug::Lines();
    j["scene"] = SceneManager::ActiveSceneName();
    j["frame"] = Time::frameCount;
    j["time"] = Time::time;
    return j;
}

// Written beside the file and renamed over it, so a reader that sees the file sees all of it.
bool GameDump::Write(const std::string& file) {
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial);
        if (!out) return false;
        out << Snapshot().dump(2) << '\n';
        // Closing flushes the buffer, so a full disk may show only now; the stream is tested again
        // before the rename.
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace kv
