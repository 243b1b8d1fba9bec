/*
 * Keeps each reminder as a JSON plan file and a user timer, both named after its id. SendOnce and
 * SendRepeating share Plan, which clears the old reminder, saves the new plan and then arms the
 * timer. When the timer fires, the configured command gets the plan's path, and PostPlanned loads
 * and posts that file without using State. The other calls depend on the settings in State, so
 * Configure comes first; with no folder set, planning only logs.
 */
#include "platform/notify/LocalNotifications.h"

#include <iostream>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/notify/AppIcon.h"
#include "platform/notify/NotificationPoster.h"

namespace kv {
namespace {

struct State {
    std::filesystem::path folder;
    std::vector<std::string> postCommand;
    UserTimer::Options timer;
    // Ids armed by this process since its start or the last Reset; the set is not rebuilt from
    // unit files on disk.
    std::set<int> scheduled;
};

State& Current() {
    static State state;
    return state;
}

std::filesystem::path PlanFile(int id) { return Current().folder / ("reminder-" + std::to_string(id) + ".json"); }
std::string UnitName(int id) { return "karvolin-reminder-" + std::to_string(id); }

void Plan(int id, long long delaySeconds, long long intervalSeconds, const std::string& title,
          const std::string& message, const NotificationLook& look) {
    State& s = Current();
    if (s.folder.empty()) {
        Debug::Log("Reminder not kept: no data folder");
        return;
    }
    // Also drops the id from the scheduled set, so every early return below leaves Scheduled(id)
    // false.
    LocalNotifications::Cancel(id);
    std::string error;
    ReminderPlan plan;
    plan.id = id;
    const DateTime due = Device::Now().AddSeconds(delaySeconds);
    plan.dueSeconds = due.ToSeconds();
    plan.repeatSeconds = intervalSeconds;
    plan.title = title;
    plan.message = message;
    plan.rgba = look.rgba;
    plan.sound = look.sound;
    plan.vibrate = look.vibrate;
    plan.lights = look.lights;
    // A failed drawing leaves the icon path empty and the reminder goes on without a picture.
    if (look.bigIcon == "app_icon") plan.icon = AppIcon::Ensure(s.folder, &error).string();
    // Saved before the timer is armed, because the job reads this file and may be due at once.
    if (!plan.Save(PlanFile(id), &error)) {
        Debug::Log("Reminder not kept: " + error);
        return;
    }
    std::vector<std::string> command = s.postCommand;
    command.push_back(PlanFile(id).string());
    // Tests the configured command, not the local copy: that one already holds the plan's path and
    // is never empty, so the path itself would be run as the program.
    if (s.postCommand.empty() ||
        !UserTimer(s.timer).Schedule(UnitName(id), due, intervalSeconds, command, &error)) {
        Debug::Log("Reminder kept in " + PlanFile(id).string() + " but not scheduled: " +
                   (s.postCommand.empty() ? std::string("no session scheduler for this run") : error));
        return;
    }
    s.scheduled.insert(id);
}

}  // namespace

void LocalNotifications::Configure(std::filesystem::path dataFolder, std::vector<std::string> postCommand,
                                   UserTimer::Options timer) {
    State& s = Current();
    s.folder = std::move(dataFolder);
    s.postCommand = std::move(postCommand);
    s.timer = std::move(timer);
}

// Forgets settings and ids only; plan files and armed timers stay.
void LocalNotifications::Reset() { Current() = State{}; }

void LocalNotifications::Cancel(int id) {
    State& s = Current();
    s.scheduled.erase(id);
    if (s.folder.empty()) return;
    std::string error;
    // The timer is disarmed before the file its job reads is removed.
    if (!UserTimer(s.timer).Cancel(UnitName(id), &error)) Debug::Log("Reminder not cancelled: " + error);
    std::error_code ec;
    std::filesystem::remove(PlanFile(id), ec);
}

void LocalNotifications::SendOnce(int id, long long delaySeconds, const std::string& title,
                                  const std::string& message, const NotificationLook& look) {
    Plan(id, delaySeconds, 0, title, message, look);
}

void LocalNotifications::SendRepeating(int id, long long delaySeconds, long long intervalSeconds,
                                       const std::string& title, const std::string& message,
                                       const NotificationLook& look) {
    // A negative interval becomes 0, since FromJson rejects a plan whose repeat is below 0 and the
    // saved file could not be read back.
    Plan(id, delaySeconds, intervalSeconds > 0 ? intervalSeconds : 0, title, message, look);
}

// Posting does not delete the plan, so a one-time reminder is still returned here after it has
// fired, until Cancel removes it.
std::optional<ReminderPlan> LocalNotifications::Planned(int id) {
    if (Current().folder.empty()) return std::nullopt;
    std::string error;
    return ReminderPlan::Load(PlanFile(id), &error);
}

bool LocalNotifications::Scheduled(int id) { return Current().scheduled.contains(id); }

int LocalNotifications::PostPlanned(const std::filesystem::path& file) {
    std::string error;
    const auto plan = ReminderPlan::Load(file, &error);
    if (!plan || !NotificationPoster::Post(*plan, &error)) {
        std::cerr << "karvolin: reminder not posted: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kv
