// One plain line per request or event on standard error, each stamped with the UTC time. A
// request never waits for the log: lines go to a bounded buffer that a thread of its own writes,
// and when the sink stalls and the buffer is full, lines are dropped and counted.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv::services::ServiceLog {

void Line(std::string_view text);
// Waits (up to timeoutMs) until every buffered line is written.
void Flush(int timeoutMs = 2000);
uint64_t DroppedLines();

}  // namespace kv::services::ServiceLog
