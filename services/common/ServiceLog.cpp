#include "services/common/ServiceLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace kv::services::ServiceLog {

void Line(std::string_view text) {
    static std::mutex mutex;
    std::string line(text);
    line.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace kv::services::ServiceLog
