#pragma once
#include <chrono>

namespace kv {

// Paces the frame loop at Time::targetFrameRate (0 or less: as fast as possible) and measures
// the wall-clock length of each frame.
class FrameClock {
public:
    FrameClock();
    // Sleeps until the current frame has lasted its share of a second, then returns its length.
    float Tick();

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace kv
