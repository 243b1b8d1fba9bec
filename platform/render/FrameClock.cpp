#include "platform/render/FrameClock.h"

#include <thread>

#include "platform/core/Time.h"

namespace kv {

FrameClock::FrameClock() : last_(std::chrono::steady_clock::now()), next_(last_) {}

float FrameClock::Tick() {
    using clock = std::chrono::steady_clock;
    if (Time::targetFrameRate > 0) {
        const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate));
        next_ += frame;
        // A frame that ran over by more than a period starts a new schedule instead of rushing
        // the frames after it to catch up.
        if (clock::now() > next_ + frame) next_ = clock::now();
        std::this_thread::sleep_until(next_);
    } else {
        next_ = clock::now();
    }
    const auto now = clock::now();
    const float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace kv
