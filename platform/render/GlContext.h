#pragma once
#include <cstdint>
#include <vector>

namespace kv {

// Whether a GL context is current on this thread. GL objects remember the generation they were
// made in, so nothing is deleted through a context that no longer exists.
class GlContext {
public:
    static bool Ready() { return ready_; }
    static uint32_t Generation() { return generation_; }
    static void Began() {
        ready_ = true;
        ++generation_;
    }
    // Runs the hooks while the context is still current, then marks it gone.
    static void Ended() {
        for (void (*hook)() : beforeEnd_) hook();
        ready_ = false;
    }
    // `hook` runs each time a context is about to end (resources read back what they need).
    static void BeforeEnd(void (*hook)()) { beforeEnd_.push_back(hook); }
    // True when an object made in `generation` may still be deleted.
    static bool Owns(uint32_t generation) { return ready_ && generation == generation_; }

private:
    static inline bool ready_ = false;
    static inline uint32_t generation_ = 0;
    static inline std::vector<void (*)()> beforeEnd_;
};

}  // namespace kv
