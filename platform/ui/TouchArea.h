#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace kv {

// A press surface (usually full screen, behind a page's buttons) that reports a finger going
// down, every frame it is held or moving, and going up.
class TouchArea final : public Component, public PointerTarget {
    KV_COMPONENT(TouchArea)
public:
    using Handler = std::function<void(const PointerEvent&)>;
    Handler onDown;
    Handler onHeld;
    Handler onUp;

    void OnPointerDown(const PointerEvent& e) override { Call(onDown, e); }
    void OnPointerDrag(const PointerEvent& e) override { Call(onHeld, e); }
    void OnPointerHeld(const PointerEvent& e) override { Call(onHeld, e); }
    void OnPointerUp(const PointerEvent& e, bool) override { Call(onUp, e); }

private:
    static void Call(const Handler& h, const PointerEvent& e) {
        if (h) h(e);
    }
};

}  // namespace kv
