#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace kv {

// Where a UI object sits inside its parent's rectangle. Anchors are fractions of the parent rect
// (equal anchors pin a point, different ones stretch); the object's own scale comes from its
// Transform and applies around the pivot, to it and everything under it.
class RectTransform final : public Component {
    KV_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // Pins the object at one anchor point with a fixed size.
    void Place(const Vector2& anchor, const Vector2& position, const Vector2& size);
    // Fills the parent, inset by a margin on every side.
    void Stretch(float margin = 0.0f);

    // The object's size in its own (unscaled) units.
    Vector2 Size() const;
    // The rectangle on the canvas after every scale above and on this object.
    UiRect CanvasRect() const;

    // Maps an object's local units (origin at its pivot) onto the canvas.
    struct Frame {
        Vector2 origin{0.0f};
        Vector2 scale{1.0f};
        UiRect local;  // the object's rect around its pivot, unscaled
        UiRect ToCanvas() const;
    };
    // The frame of any UI object: a RectTransform's own, a plain object's parent frame, and the
    // whole canvas at a Canvas.
    static Frame FrameOf(const GameObject* object);
};

}  // namespace kv
