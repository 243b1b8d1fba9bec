// UTC calendar helpers over millisecond timestamps.
#pragma once

#include <cstdint>
#include <string>

namespace kv::services::UtcTime {

constexpr int64_t kDayMs = 86'400'000;

// Days since 1970-01-01, the server day a timestamp falls in.
int64_t DayIndex(int64_t ms);

// "YYYY-MM-DDTHH:MM:SS.sssZ".
std::string Iso8601(int64_t ms);

}  // namespace kv::services::UtcTime
