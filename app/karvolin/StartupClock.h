#pragma once
#include <chrono>

#include "platform/core/Engine.h"

namespace kv {

// Says in the log how long a start took, in wall time from the program's start: when the menu's
// play button first shows ("Menu shown after N ms") and when the main page first offers its tap to
// play ("Tap to play shown after N ms"). It watches only until the second, so it costs nothing after.
class StartupClock final : public EngineSystem {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupClock(Clock::time_point start) : start_(start) {}
    void BeginFrame() override;
    void EndFrame() override;

private:
    bool Watch(const char* button, const char* what);

    Clock::time_point start_;
    bool menu_ = false;
    bool tapToPlay_ = false;
};

}  // namespace kv
