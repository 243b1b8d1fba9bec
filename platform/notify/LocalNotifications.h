#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify/ReminderPlan.h"
#include "platform/notify/UserTimer.h"

namespace kv {

// How a notification looks where the desktop can show it.
struct NotificationLook {
    uint32_t rgba = 0xff4444ff;
    bool sound = true, vibrate = true, lights = true;
    std::string bigIcon = "app_icon";
};

// Local reminders that appear while the game is closed. Each is kept as a plan in the data folder
// and handed to the user's session scheduler, whose job runs the game's poster at the due time.
// Without a scheduler the plan is still kept, with one log line saying so; nothing fails.
class LocalNotifications {
public:
    // `postCommand` is run with the plan's path appended (the game's own "--post-reminder").
    static void Configure(std::filesystem::path dataFolder, std::vector<std::string> postCommand,
                          UserTimer::Options timer = UserTimer::DefaultOptions());
    static void Reset();

    static void Cancel(int id);
    static void SendOnce(int id, long long delaySeconds, const std::string& title, const std::string& message,
                         const NotificationLook& look);
    static void SendRepeating(int id, long long delaySeconds, long long intervalSeconds, const std::string& title,
                              const std::string& message, const NotificationLook& look);

    // The plan kept for `id`, if any.
    static std::optional<ReminderPlan> Planned(int id);
    // True while the last plan is armed with the session scheduler.
    static bool Scheduled(int id);

    // The scheduler's job: posts the plan in `file`. 0 when posted; 1 with a line on stderr.
    static int PostPlanned(const std::filesystem::path& file);
};

}  // namespace kv
