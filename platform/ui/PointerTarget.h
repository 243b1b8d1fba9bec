#pragma once
#include "platform/core/Math.h"

namespace kv {

struct PointerEvent {
    int pointerId = 0;
    Vector2 screenPosition{0.0f};  // pixels from the bottom-left corner
    Vector2 position{0.0f};        // canvas units, y up
    Vector2 pressPosition{0.0f};   // canvas units, where the press began
    Vector2 delta{0.0f};           // canvas units since the last event
};

// A component that takes presses. The router gives a press to the top-most target under it and
// keeps sending that press's moves and release to the same target.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    // The finger moved (or, for held, stayed) while pressed.
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerHeld(const PointerEvent&) {}
    // `cancelled`: the press went to a scroll view or ended away from here.
    virtual void OnPointerUp(const PointerEvent&, bool cancelled) { (void)cancelled; }
    // Takes a drag that began on a child (scroll views, sliders).
    virtual bool TakesDrag() const { return false; }
};

}  // namespace kv
