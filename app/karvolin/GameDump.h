#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kv {

// The scenario runner's snapshot of the game: named sections plus "log", "scene", "frame", "time".
class GameDump {
public:
    static void AddSection(const std::string& name, std::function<nlohmann::json()> build);
    static nlohmann::json Snapshot();
    static bool Write(const std::string& file);
};

}  // namespace kv
