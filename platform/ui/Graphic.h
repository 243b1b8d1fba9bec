#pragma once
#include "platform/core/Component.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiRect.h"

namespace kv {

// Anything a canvas draws. Its colour is tinted by the widget that owns it (a button's pressed
// colour) and faded by the canvas groups above it.
class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;  // takes part in pointer hit tests

    // Set by a button or toggle for its state; multiplies color.
    void SetTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    Color DrawColor(float groupAlpha) const;

    // Whether a canvas point hits this graphic (its rect, unless a subclass knows better).
    virtual bool HitTest(const Vector2& canvasPoint) const;
    // Adds this graphic's quads for a rectangle on the canvas.
    virtual void Emit(DrawList& list, const UiRect& rect, float groupAlpha) = 0;

    UiRect CanvasRect() const;

protected:
    static DrawCommand& AddCommand(DrawList& list);

private:
    Color tint_{1.0f};
};

}  // namespace kv
