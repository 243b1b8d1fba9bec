#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kv {

// One planned reminder as it is kept in the data folder: what to post and when. The scheduler's
// job reads it back when it fires, so the texts are those of the player's language at planning.
struct ReminderPlan {
    int id = 1;
    long long dueSeconds = 0;     // local calendar time of the first post, as DateTime::ToSeconds
    long long repeatSeconds = 0;  // 0: post once
    std::string title;
    std::string message;
    uint32_t rgba = 0xff4444ff;   // accent colour
    bool sound = true, vibrate = true, lights = true;
    std::string icon;             // path of the picture shown with it

    std::string ToJson() const;
    // Nothing when the text is not a plan (missing or mistyped fields).
    static std::optional<ReminderPlan> FromJson(const std::string& text);

    bool Save(const std::filesystem::path& file, std::string* error) const;
    static std::optional<ReminderPlan> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace kv
