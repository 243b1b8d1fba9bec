/*
 * Works out when the next invitation is due and hands it to the platform's local notifications.
 * Start turns the weekday into a number of days through CountToDate and into seconds through
 * SecondOnDate, then sends the text in the current language.
 */
#include "ads/CallNotifications.h"

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/notify/LocalNotifications.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

// A language index outside the table gives an empty text; it is static so that the returned
// reference stays valid.
const std::string& Localized(const std::vector<std::string>& table) {
    static const std::string none;
    const int i = Modules::indexLanguage;
    return i >= 0 && i < static_cast<int>(table.size()) ? table[i] : none;
}

}  // namespace

int CallNotifications::CountToDate(int x) const {
    if (x >= 8) x -= 7;
    const int c = static_cast<int>(dayOfWeek.size());
    const auto allowed = [&](int k) { return k >= 0 && k < c && dayOfWeek[k].alowRemind; };
    int i = -1;
    // The scan ends even when no day is allowed, because k grows until it reaches the table's
    // size.
    for (;; ++i) {
        const int k = x + i;
        if (k >= c || allowed(k)) break;
    }
    if (i != -1) return i + 1;
    if (x - 1 < 1) return 0;
    for (int k = 0; k <= x - 2 && k < c; ++k)
        if (dayOfWeek[k].alowRemind) return k;
    return x - 1;
}

int CallNotifications::SecondOnDate(int k) const {
    const DateTime now = Device::Now();
    return dayOfWeek[k].SecondsOfDay() - (now.hour * 3600 + now.minute * 60 + now.second);
}

void CallNotifications::Start() {
    LocalNotifications::Cancel(kReminderId);
    const int x = Device::Now().DayOfWeek() + minDate;
    const int n = CountToDate(x) + minDate;
    // The old reminder is already cancelled here, so with an empty or short table none stays
    // pending.
    if (n - 1 < 0 || n - 1 >= static_cast<int>(dayOfWeek.size())) {
        Debug::Log("Reminder not planned: no day " + std::to_string(n - 1) + " in the week table");
        return;
    }
    // With n = 5, now 20:00 and an entry of 19:30 this is -1800 + 432000 = 430200 seconds.
    timeDelay = SecondOnDate(n - 1) + n * 86400;
    Debug::Log("Reminder in " + std::to_string(n) + " days, " + std::to_string(timeDelay) + " s");
    const NotificationLook look;  // red accent, sound, vibration, lights, the game's icon
    const std::string& title = Localized(AllLanguages::notifiTitle);
    const std::string& message = Localized(AllLanguages::notifiContent);
    if (loopRemind)
        LocalNotifications::SendRepeating(kReminderId, timeDelay, timeDelay, title, message, look);
    else
        LocalNotifications::SendOnce(kReminderId, timeDelay, title, message, look);
}

}  // namespace kv
