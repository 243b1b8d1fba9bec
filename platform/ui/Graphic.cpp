#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kv {

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(const Vector2& canvasPoint) const { return CanvasRect().Contains(canvasPoint); }

UiRect Graphic::CanvasRect() const { return RectTransform::FrameOf(gameObject()).ToCanvas(); }

DrawCommand& Graphic::AddCommand(DrawList& list) {
    DrawCommand& cmd = list.Add();
    if (list.clipping()) {
        cmd.clipped = true;
        cmd.clip = list.clip();
    }
    return cmd;
}

}  // namespace kv
