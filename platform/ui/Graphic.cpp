/*
 * Gives a graphic its final colour, its hit test and its place on the canvas, and starts the draw
 * commands that subclasses fill in.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"

namespace kv {

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(const Vector2& canvasPoint) const { return RectTransform::FrameOf(gameObject()).Contains(canvasPoint); }

UiRect Graphic::CanvasRect() const { return RectTransform::FrameOf(gameObject()).ToCanvas(); }

DrawCommand& Graphic::AddCommand(DrawList& list, const RectTransform::Frame& frame, const UiRect& rect) {
    DrawCommand& cmd = list.Add();
    cmd.rect = rect;
    // Before turning, the corners run left to right along the min edge, then along the max edge,
    // not around the outline.
    cmd.corners = {frame.Turn(rect.min()), frame.Turn({rect.x + rect.width, rect.y}), frame.Turn({rect.x, rect.y + rect.height}),
                   frame.Turn(rect.max())};
    if (list.clipping()) {
        cmd.clipped = true;
        cmd.clip = list.clip();
    }
    return cmd;
}

}  // namespace kv
