/*
 * Reads the back buffer through a ring of three pixel buffers, so that starting a read and
 * fetching its bytes are separate steps. Request fills the slot at next_ and moves on; Collect
 * empties the oldest pending slot and returns the tag given with it. A slot's pending flag is the
 * only link between the two.
 */
#include "platform/video/FrameGrabber.h"

#include <epoxy/gl.h>

#include <cstring>

namespace kv {

FrameGrabber::~FrameGrabber() {
    for (Slot& s : slots_)
        if (s.pbo) glDeleteBuffers(1, &s.pbo);
}

void FrameGrabber::Request(int width, int height, int64_t tag) {
    Slot& s = slots_[next_];
    if (s.pending) return;  // every slot is still waiting: skip this frame
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!s.pbo) glGenBuffers(1, &s.pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, s.pbo);
    if (s.bytes != bytes) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        s.bytes = bytes;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the last argument is an offset into it, so the call only queues
    // the copy.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    s.tag = tag;
    s.pending = true;
    next_ = (next_ + 1) % static_cast<int>(slots_.size());
}

bool FrameGrabber::Collect(uint8_t* out, size_t size, int64_t* tag) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[(next_ + i) % slots_.size()];  // oldest first
        if (!s.pending) continue;
        // Cleared before the checks, so a read of the wrong size or a failed map gives up its slot
        // instead of blocking the ring.
        s.pending = false;
        if (s.bytes != size) return false;
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s.pbo);
        const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
        const bool ok = data != nullptr;
        if (ok) std::memcpy(out, data, size);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        *tag = s.tag;
        return ok;
    }
    return false;
}

bool FrameGrabber::Pending() const {
    for (const Slot& s : slots_)
        if (s.pending) return true;
    return false;
}

void FrameGrabber::Drop() {
    for (Slot& s : slots_) s.pending = false;
}

}  // namespace kv
