#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace kv {

class Texture;
struct LabelBitmap;

// One quad to draw, in canvas units. Built without GL, so headless runs and tests can see what a
// frame would draw; the canvas painter turns the list into GL calls.
struct DrawCommand {
    enum class Fill { None, Radial };
    UiRect rect;  // the quad as laid out in its widget's rect, before the widget's turn
    // Where rect's lower-left, lower-right, upper-left and upper-right corners are drawn.
    std::array<Vector2, 4> corners{};
    UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};  // v = 0 is the top row of the picture
    Color color{1.0f};
    Texture* texture = nullptr;          // a sprite's picture; null with no label draws flat colour
    const LabelBitmap* label = nullptr;  // a label's rasterised text
    Fill fill = Fill::None;
    float fillAmount = 1.0f;  // radial: the share of the turn shown, clockwise from the top
    bool clipped = false;
    UiRect clip;  // axis-aligned on the canvas, even under a turned mask
};

// The commands of one frame in draw order. Cleared, not freed, between frames.
class DrawList {
public:
    void Clear() { commands_.clear(); }
    DrawCommand& Add() { return commands_.emplace_back(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

    // The clip every command added now takes (scroll views push their viewport).
    void PushClip(const UiRect& clip);
    void PopClip();
    bool clipping() const { return !clips_.empty(); }
    const UiRect& clip() const { return clips_.back(); }

private:
    std::vector<DrawCommand> commands_;
    std::vector<UiRect> clips_;
};

}  // namespace kv
