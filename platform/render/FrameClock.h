#pragma once
#include <chrono>

namespace kv {

// Paces the frame loop at Time::targetFrameRate (0 or less: as fast as possible) and measures
// the wall-clock length of each frame.
class FrameClock {
public:
    FrameClock();
    // Sleeps until the next frame's deadline, then returns the wall time since the last Tick.
    // Deadlines advance by whole periods, so oversleeping one frame does not slow the rate.
    float Tick();

private:
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace kv
