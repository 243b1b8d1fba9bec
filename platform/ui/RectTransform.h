#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiAnimation.h"

namespace kv {

// Where a UI object sits inside its parent's rectangle. Anchors are fractions of the parent rect
// (equal anchors pin a point, different ones stretch); the object's own scale and z rotation come
// from its Transform and apply around the pivot, to it and everything under it.
class RectTransform final : public Component {
    KV_COMPONENT(RectTransform)
public:
    RectTransform() { UiAnimation::Register(); }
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
    // The rectangle on the canvas after every scale above and on this object, before any turn.
    UiRect CanvasRect() const;

    // Maps an object's local units (origin at its pivot) onto the canvas: scaled, then turned
    // about the pivot by the z rotations on and above the object.
    struct Frame {
        Vector2 origin{0.0f};
        Vector2 scale{1.0f};
        UiRect local;          // the object's rect around its pivot, unscaled
        glm::mat2 turn{1.0f};  // applied to scaled offsets from origin
        // The scaled rect around the pivot's canvas position, axis-aligned as if unturned.
        UiRect ToCanvas() const;
        // A point of the object's local units on the canvas.
        Vector2 ToCanvas(const Vector2& local) const { return origin + turn * (scale * local); }
        // A point of the unturned rect to where it is drawn, and back.
        Vector2 Turn(const Vector2& unturned) const;
        Vector2 Unturn(const Vector2& canvasPoint) const;
        // Whether a canvas point lies inside the rect in the object's own frame.
        bool Contains(const Vector2& canvasPoint) const { return ToCanvas().Contains(Unturn(canvasPoint)); }
    };
    // The frame of any UI object: a RectTransform's own, a plain object's parent frame, and the
    // whole canvas at a Canvas.
    static Frame FrameOf(const GameObject* object);
};

}  // namespace kv
