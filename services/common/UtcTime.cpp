/*
 * Splits a millisecond timestamp into a day number and the time within that day, rounding days
 * downwards so that times before 1970 work too.
 */
#include "services/common/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace kv::services::UtcTime {

// Plain division rounds towards zero and would put -1 in day 0; the shift makes it -86400000 /
// 86400000 = -1.
int64_t DayIndex(int64_t ms) { return ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs; }

std::string Iso8601(int64_t ms) {
    using namespace std::chrono;
    int64_t day = DayIndex(ms);
    // Never negative, because the day was rounded down: -1 gives 86399999, printed as 23:59:59.999
    // on 1969-12-31.
    int64_t inDay = ms - day * kDayMs;
    year_month_day date{sys_days{days{day}}};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(inDay / 3'600'000), static_cast<long long>(inDay / 60'000 % 60),
                  static_cast<long long>(inDay / 1000 % 60), static_cast<long long>(inDay % 1000));
    return text;
}

}  // namespace kv::services::UtcTime
