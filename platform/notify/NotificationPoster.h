#pragma once
#include <cstdint>
#include <string>

namespace kv {

struct ReminderPlan;

// Posts a desktop notification to the session's notification server over D-Bus
// (org.freedesktop.Notifications). The session bus is the one DBUS_SESSION_BUS_ADDRESS names,
// else the user's default.
class NotificationPoster {
public:
    // The server's id of the posted notification, or 0 with a reason.
    static uint32_t Post(const ReminderPlan& plan, std::string* error);
};

}  // namespace kv
