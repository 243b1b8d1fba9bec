#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Window.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/DrawList.h"

namespace kv::test {

// Every canvas painted by the real painter on black, in a hidden window of its own (so the canvas
// is laid out as on a screen of that size), and the picture read back with rows from the top.
struct CanvasSnapshot {
    std::unique_ptr<Window> window;  // kept open for SaveScreenshot
    std::vector<uint8_t> pixels;
    DrawList frame;  // what the painter drew
    bool painted = false;
    std::string error;
};

inline CanvasSnapshot PaintCanvases(int width, int height, const char* title) {
    CanvasSnapshot shot;
    shot.window = Window::Open({.width = width, .height = height, .title = title, .hidden = true}, &shot.error);
    if (!shot.window) return shot;
    CanvasPainter painter;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.Paint(width, height);
    shot.painted = painter.ok();
    if (!shot.painted) shot.error = painter.error();
    shot.frame = painter.lastFrame();
    shot.pixels = shot.window->ReadPixels();
    return shot;
}

}  // namespace kv::test
