#pragma once
#include <cstdint>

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
    static void Ended() { ready_ = false; }
    // True when an object made in `generation` may still be deleted.
    static bool Owns(uint32_t generation) { return ready_ && generation == generation_; }

private:
    static inline bool ready_ = false;
    static inline uint32_t generation_ = 0;
};

}  // namespace kv
