// What a dump of the real program shows a player: the clickable buttons and the open dialogs of its
// "ui". A dump that is null (the program wrote none) shows nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kv::test {

inline bool HasButton(const nlohmann::json& dump, const std::string& name) {
    if (!dump.is_object() || !dump.contains("ui")) return false;
    for (const auto& button : dump["ui"].value("buttons", nlohmann::json::array()))
        if (button.value("name", "") == name) return true;
    return false;
}

inline bool HasDialog(const nlohmann::json& dump, const std::string& name) {
    if (!dump.is_object() || !dump.contains("ui")) return false;
    for (const auto& dialog : dump["ui"].value("dialogs", nlohmann::json::array()))
        if (dialog == name) return true;
    return false;
}

}  // namespace kv::test
