#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace kv {

namespace {

constexpr float kStopSpeed = 1.0f;  // canvas units per second below which gliding ends
constexpr float kSettled = 0.001f;  // canvas units from an end that count as at it

// How far content pulled `overshoot` past an end shows: less and less the further it is pulled.
float RubberDelta(float overshoot, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize * (overshoot < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target, and settle on it instead of creeping closer for ever.
    if ((target - current > 0.0f) == (result > target) || std::fabs(result - target) < 0.01f) {
        result = target;
        speed = 0.0f;
    }
    return result;
}

UiRect Local(const UiRect& canvas, const Vector2& s) {
    return {canvas.x / s.x, canvas.y / s.y, canvas.width / s.x, canvas.height / s.y};
}

}  // namespace

Vector2 ScrollRect::ParentScale() const {
    const Transform* parent = content->transform()->parent();
    const Vector2 scale = RectTransform::FrameOf(parent ? parent->gameObject() : nullptr).scale;
    return glm::max(glm::abs(scale), Vector2(1e-6f));
}

bool ScrollRect::Bind(Bounds& b) const {
    const RectTransform* c = content.get();
    if (!c) return false;
    const Vector2 scale = ParentScale();
    const GameObject* view = viewport ? viewport->gameObject() : gameObject();
    b.view = Local(RectTransform::FrameOf(view).ToCanvas(), scale);
    b.content = Local(c->CanvasRect(), scale);
    return true;
}

Vector2 ScrollRect::Offset(const Bounds& b, const Vector2& delta) const {
    Vector2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (!Moves(axis)) continue;
        const float lo = b.content.min()[axis] + delta[axis], hi = b.content.max()[axis] + delta[axis];
        const float viewLo = b.view.min()[axis], viewHi = b.view.max()[axis];
        if (hi - lo <= viewHi - viewLo) {
            // Content shorter than the view rests at its start: the top, or the left end.
            offset[axis] = axis == 1 ? viewHi - hi : viewLo - lo;
        } else if (lo > viewLo) {
            offset[axis] = viewLo - lo;
        } else if (hi < viewHi) {
            offset[axis] = viewHi - hi;
        }
        // Rounding in the canvas rects must not keep an end springing for ever.
        if (std::fabs(offset[axis]) < kSettled) offset[axis] = 0.0f;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds b;
    if (!Bind(b)) return 0.0f;
    const float spare = b.content.size()[axis] - b.view.size()[axis];
    if (spare <= 0.0f) return axis == 1 ? 1.0f : 0.0f;
    const float lo = b.view.min()[axis] - b.content.min()[axis];
    return lo / spare;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    Bounds b;
    if (!Bind(b)) return;
    const float spare = std::max(0.0f, b.content.size()[axis] - b.view.size()[axis]);
    const float wantedMin = b.view.min()[axis] - std::clamp(value, 0.0f, 1.0f) * spare;
    Vector2 position = content->anchoredPosition;
    position[axis] += wantedMin - b.content.min()[axis];
    velocity_[axis] = 0.0f;
    SetContentPosition(position);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c || position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    Notify();
}

void ScrollRect::Notify() {
    const Vector2 normalized(horizontalNormalizedPosition(), verticalNormalizedPosition());
    const auto handlers = onValueChanged_;  // a handler may add or remove handlers
    for (const auto& handler : handlers) handler(normalized);
}

void ScrollRect::OnPointerDown(const PointerEvent& e) {
    if (!content) return;
    velocity_ = Vector2(0.0f);
    dragging_ = true;
    pointerStart_ = e.position;
    contentStart_ = lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnPointerDrag(const PointerEvent& e) {
    Bounds b;
    if (!dragging_ || !Bind(b)) return;
    const Vector2 scale = ParentScale();
    Vector2 position = contentStart_;
    for (int axis = 0; axis < 2; ++axis)
        if (Moves(axis)) position[axis] += (e.position[axis] - pointerStart_[axis]) / scale[axis];
    const Vector2 offset = Offset(b, position - content->anchoredPosition);
    for (int axis = 0; axis < 2; ++axis)
        if (offset[axis] != 0.0f) position[axis] += offset[axis] - RubberDelta(offset[axis], b.view.size()[axis]);
    SetContentPosition(position);
}

void ScrollRect::OnPointerUp(const PointerEvent&, bool) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

void ScrollRect::LateUpdate() {
    Bounds b;
    const float dt = Time::unscaledDeltaTime;  // scroll lists keep working under a paused game
    if (dt <= 0.0f || !Bind(b)) return;
    if (dragging_) {
        // The speed the finger gives the content, smoothed over a few frames for the flick.
        const Vector2 now = content->anchoredPosition;
        const Vector2 frameVelocity = (now - lastPosition_) / dt;
        velocity_ += (frameVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
        lastPosition_ = now;
        return;
    }
    Glide(b, dt);
}

void ScrollRect::Glide(const Bounds& b, float dt) {
    const Vector2 offset = Offset(b, Vector2(0.0f));
    Vector2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = velocity_[axis];
        if (!Moves(axis)) {
            speed = 0.0f;
        } else if (offset[axis] != 0.0f) {
            position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        } else if (inertia) {
            speed *= std::pow(decelerationRate, dt);
            if (std::fabs(speed) < kStopSpeed) speed = 0.0f;
            position[axis] += speed * dt;
        } else {
            speed = 0.0f;
        }
    }
    SetContentPosition(position);
}

}  // namespace kv
