/*
 * Reads the system's wall clock, which can step backwards when adjusted.
 */
#include "services/common/Clock.h"

#include <chrono>

namespace kv::services {

int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    // The cast truncates: 1.9 ms gives 1.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kv::services
