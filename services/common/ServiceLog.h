// One plain line per request or event on standard error; lines from many threads never interleave.
#pragma once

#include <string_view>

namespace kv::services::ServiceLog {

void Line(std::string_view text);

}  // namespace kv::services::ServiceLog
