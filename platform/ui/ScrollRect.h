#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/UiRect.h"

namespace kv {

class RectTransform;

// A scroll view: dragging moves the content inside the viewport, a flick keeps it gliding and
// slowing down, and pulled past an end it stretches like rubber and springs back on release. Put a
// RectMask on the viewport to clip the rows outside it, for drawing and for presses. A press that
// starts on a row button and drags is handed over to the scroll view.
class ScrollRect final : public Component, public PointerTarget {
    KV_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the speed left after one second of gliding
    float elasticity = 0.1f;          // seconds the spring takes to bring an end back

    // 1 shows the top of the content, 0 its bottom (horizontally: 0 the left end, 1 the right).
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    // Canvas units per second the content glides at.
    const Vector2& velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2(0.0f); }
    bool dragging() const { return dragging_; }

    // Told the normalized position (x horizontal, y vertical) whenever the content moved.
    void AddListener(std::function<void(Vector2)> handler) { onValueChanged_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool cancelled) override;
    bool TakesDrag() const override { return true; }
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        UiRect view, content;  // in the content's parent units
    };
    bool Bind(Bounds& bounds) const;
    // Canvas units per unit of the content's parent.
    Vector2 ParentScale() const;
    // How far the content must move to bring its ends back inside the view, if first moved by delta.
    Vector2 Offset(const Bounds& b, const Vector2& delta) const;
    bool Moves(int axis) const { return axis == 0 ? horizontal : vertical; }
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    void SetContentPosition(Vector2 position);
    void Glide(const Bounds& b, float dt);
    void Notify();

    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 lastPosition_{0.0f};
    std::vector<std::function<void(Vector2)>> onValueChanged_;
};

}  // namespace kv
