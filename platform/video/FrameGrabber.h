#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace kv {

// Reads the window's picture back without waiting for it: a read is started into a pixel buffer
// object and copied out a frame later, when the GPU has long finished it. Needs the window's GL
// context to be current for every call.
class FrameGrabber {
public:
    FrameGrabber() = default;
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Starts reading the current back buffer (width x height, RGBA, rows bottom up).
    void Request(int width, int height, int64_t tag);
    // Copies out the oldest finished read if it has `size` bytes; false when none is waiting.
    bool Collect(uint8_t* out, size_t size, int64_t* tag);
    bool Pending() const;
    // Forgets every read in flight.
    void Drop();

private:
    struct Slot {
        uint32_t pbo = 0;
        size_t bytes = 0;
        int64_t tag = 0;
        bool pending = false;
    };
    std::array<Slot, 3> slots_{};
    int next_ = 0;  // the slot the next request uses; the oldest pending one follows it
};

}  // namespace kv
