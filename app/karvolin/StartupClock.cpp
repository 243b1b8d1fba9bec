#include "app/karvolin/StartupClock.h"

#include <ctime>
#include <string>

#include "platform/core/Debug.h"
#include "platform/ui/Button.h"

namespace kv {

// The menu is looked for as a frame starts: a tap in that frame may already be leaving it.
void StartupClock::BeginFrame() {
    if (!menu_ && !tapToPlay_) menu_ = Watch("ButtonPlay", "Menu shown");
}

void StartupClock::EndFrame() {
    if (!tapToPlay_) tapToPlay_ = Watch("ButtonTapToPlay", "Tap to play shown");
}

bool StartupClock::Watch(const char* button, const char* what) {
    if (!Button::FindClickable(button)) return false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    // The game thread's own processor time tells a busy machine from a slow start.
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const long cpuMs = static_cast<long>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000;
    Debug::Log(std::string(what) + " after " + std::to_string(ms) + " ms (" + std::to_string(cpuMs) +
               " ms of the game thread)");
    return true;
}

}  // namespace kv
