#pragma once
#include <memory>
#include <string>

#include "platform/ui/DrawList.h"

namespace kv {

// Draws every canvas over the current framebuffer with its own small shader. Needs a current GL
// context (the renderer's overlay hook); everything else in the UI works without one.
class CanvasPainter {
public:
    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // False when the shader did not build; error() says why.
    bool ok();
    const std::string& error() const { return error_; }
    // Builds the frame's draw list and draws it on a screen of this many pixels.
    void Paint(int width, int height);
    const DrawList& lastFrame() const { return list_; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    DrawList list_;
    std::string error_;
};

}  // namespace kv
