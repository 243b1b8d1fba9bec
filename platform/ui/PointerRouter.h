#pragma once
#include <map>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerTarget.h"

namespace kv {

// Routes touches to the UI: a press goes to the top-most target under it (bubbling from the hit
// graphic up to the first object that takes presses); its moves, holds and release follow it.
// A release over the pressed target is a click; a drag past a few units hands the press to a
// scroll view or slider above the target. Add it to the engine after the InputSystem, so each
// frame it routes the touches Input has just made visible.
class PointerRouter final : public EngineSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // canvas units

    void BeginFrame() override;
    // One touch report; positions in screen pixels from the bottom-left corner.
    void Dispatch(int pointerId, TouchPhase phase, const Vector2& screenPosition);
    // The target a canvas point would press, or null.
    static Component* TargetAt(const Vector2& canvasPoint);
    // The component holding this pointer's press, or null.
    Component* Holder(int pointerId) const;

private:
    struct Press {
        Ref<Component> target;
        Vector2 pressPosition{0.0f};
        Vector2 lastPosition{0.0f};
        bool dragging = false;
    };
    void Begin(int pointerId, const Vector2& screen);
    void Move(Press& press, PointerEvent& e, bool moved);
    void End(int pointerId, Press& press, PointerEvent& e);
    void HandOverDrag(Press& press, const PointerEvent& e);

    std::map<int, Press> presses_;
};

}  // namespace kv
