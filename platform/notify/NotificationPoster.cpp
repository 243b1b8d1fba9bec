/*
 * Sends a plan as one Notify call on the user's session bus and waits for the id in the reply. The
 * arguments are appended in the order the method's signature demands, and each step runs only if
 * the one before succeeded, so r keeps the first error. Bus and Message release their handles on
 * every return path.
 */
#include "platform/notify/NotificationPoster.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "platform/notify/ReminderPlan.h"

namespace kv {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

struct Bus {
    sd_bus* bus = nullptr;
    // Post declares its messages after the bus, so they are released before it is closed. Null is
    // accepted, which covers a failed open.
    ~Bus() { sd_bus_flush_close_unref(bus); }
};
struct Message {
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

// sd-bus returns errors as negative errno values, hence the sign change for strerror.
std::string Reason(const char* what, int r) { return std::string(what) + ": " + std::strerror(-r); }

// Hints the desktop understands: urgency normal, a sound unless it is off, and our category.
int AppendHints(sd_bus_message* m, const ReminderPlan& plan) {
    // Each entry pairs a name with a variant, whose type letter precedes the value. The "b" type
    // reads an int, so sound off is passed as 1.
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "urgency", "y", static_cast<uint8_t>(1));
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "category", "s", "im.received");
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "suppress-sound", "b", plan.sound ? 0 : 1);
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "desktop-entry", "s", "karvolin");
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

}  // namespace

uint32_t NotificationPoster::Post(const ReminderPlan& plan, std::string* error) {
    Bus bus;
    int r = sd_bus_open_user(&bus.bus);
    if (r < 0) {
        *error = Reason("no session bus", r);
        return 0;
    }
    Message call;
    r = sd_bus_message_new_method_call(bus.bus, &call.m, kService, kPath, kService, "Notify");
    // The 0 is the id to replace, meaning a new notification.
    if (r >= 0) r = sd_bus_message_append(call.m, "susss", "Karvolin", 0u, plan.icon.c_str(), plan.title.c_str(),
                                          plan.message.c_str());
    // An array of zero strings: no action buttons.
    if (r >= 0) r = sd_bus_message_append(call.m, "as", 0);
    if (r >= 0) r = AppendHints(call.m, plan);
    // -1 leaves the display time to the server.
    if (r >= 0) r = sd_bus_message_append(call.m, "i", -1);
    if (r < 0) {
        *error = Reason("cannot build the notification", r);
        return 0;
    }
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    Message reply;
    // The limit is in microseconds: 5,000,000 is five seconds.
    r = sd_bus_call(bus.bus, call.m, 5 * 1000 * 1000, &failure, &reply.m);
    if (r < 0) {
        *error = std::string("the notification server refused: ") + (failure.message ? failure.message : std::strerror(-r));
        sd_bus_error_free(&failure);
        return 0;
    }
    uint32_t id = 0;
    r = sd_bus_message_read(reply.m, "u", &id);
    // 0 is this method's failure value, so it cannot pass as an id.
    if (r < 0 || id == 0) {
        *error = "the notification server gave no id";
        return 0;
    }
    return id;
}

}  // namespace kv
