/*
 * Turns a plan into JSON and back, and keeps it on disk. Save writes the text to a temporary file
 * and renames it into place; Load checks the file's type and size, then leaves the content to
 * FromJson.
 */
#include "platform/notify/ReminderPlan.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kv {

std::string ReminderPlan::ToJson() const {
    // The keys must match those in FromJson. dump throws on strings that are not valid UTF-8, so
    // the texts and the icon path must be UTF-8.
    const nlohmann::json j = {{"id", id},         {"due", dueSeconds},   {"repeat", repeatSeconds},
                              {"title", title},   {"message", message},  {"rgba", rgba},
                              {"sound", sound},   {"vibrate", vibrate},  {"lights", lights},
                              {"icon", icon}};
    return j.dump(2);
}

std::optional<ReminderPlan> ReminderPlan::FromJson(const std::string& text) {
    // With exceptions off, bad JSON yields a discarded value, which the object test below turns
    // away along with arrays and numbers.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    ReminderPlan p;
    try {
        p.id = j.at("id").get<int>();
        p.dueSeconds = j.at("due").get<long long>();
        p.repeatSeconds = j.at("repeat").get<long long>();
        p.title = j.at("title").get<std::string>();
        p.message = j.at("message").get<std::string>();
        // The default applies only to a missing key; a mistyped one, such as "rgba": "red", throws
        // and rejects the plan.
        p.rgba = j.value("rgba", p.rgba);
        p.sound = j.value("sound", true);
        p.vibrate = j.value("vibrate", true);
        p.lights = j.value("lights", true);
        p.icon = j.value("icon", std::string());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (p.repeatSeconds < 0) return std::nullopt;
    return p;
}

bool ReminderPlan::Save(const std::filesystem::path& file, std::string* error) const {
    // Sits beside the target, so the rename stays on one filesystem and a reader never meets a
    // half-written plan.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        // A failed open or write also shows up here, as the stream keeps its error state.
        if (!out.flush()) {
            *error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        *error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<ReminderPlan> ReminderPlan::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // file_size reports failure as the largest possible value, so that is over the 65,536-byte
    // limit too.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > 64 * 1024) {
        *error = file.string() + " is not a reminder plan";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto plan = FromJson(text.str());
    if (!plan) *error = file.string() + " is not a reminder plan";
    return plan;
}

}  // namespace kv
