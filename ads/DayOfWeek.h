#pragma once
#include <string>

namespace kv {

// One authored day of the reminder week: whether a reminder may fall on it and at what time.
struct DayOfWeek {
    std::string dayName;
    bool alowRemind = true;
    std::string time;  // a time of day ("19:30:00"); only hours, minutes and seconds count

    // Seconds since midnight of `time`; a text that does not parse counts as midnight.
    int SecondsOfDay() const;
};

}  // namespace kv
