#include "platform/render/FrameClock.h"

#include <thread>

#include "platform/core/Time.h"

namespace kv {

FrameClock::FrameClock() : last_(std::chrono::steady_clock::now()) {}

float FrameClock::Tick() {
    using clock = std::chrono::steady_clock;
    if (Time::targetFrameRate > 0) {
        const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / Time::targetFrameRate));
        std::this_thread::sleep_until(last_ + frame);
    }
    const auto now = clock::now();
    const float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace kv
