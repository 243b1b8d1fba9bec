#pragma once
#include "platform/core/Component.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiRect.h"

namespace kv {

// Anything a canvas draws. Its colour is tinted by the widget that owns it (a button's pressed
// colour) and faded by the canvas groups above it.
class Graphic : public Component {
public:
    Graphic() { UiAnimation::Register(); }
    Color color{1.0f};
    bool raycastTarget = true;  // takes part in pointer hit tests

    // Set by a button or toggle for its state; multiplies color.
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    Color DrawColor(float groupAlpha) const;

    // Whether a canvas point hits this graphic (its turned rect, unless a subclass knows better).
    virtual bool HitTest(const Vector2& canvasPoint) const;
    // Adds this graphic's quads for its unturned rectangle on the canvas.
    virtual void Emit(DrawList& list, const UiRect& rect, float groupAlpha) = 0;

    UiRect CanvasRect() const;

protected:
    // A quad laid out in the unturned rect of `frame`, drawn turned with it.
    static DrawCommand& AddCommand(DrawList& list, const RectTransform::Frame& frame, const UiRect& rect);

private:
    Color tint_{1.0f};
};

}  // namespace kv
