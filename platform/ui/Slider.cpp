/*
 * Turns a press or drag along the rect into a value, and the value into anchors for the fill and
 * handle. Pointer positions become a fraction in SetFromPointer and go through SetNormalizedValue
 * to SetValue, which settles the number, moves the graphics and then tells the handlers.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace kv {

namespace {

bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }

}  // namespace

float Slider::Settle(float value) const {
    // std::clamp needs its bounds in order; sorting them lets minValue be the larger end.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? static_cast<float>(Mathf::RoundToInt(value)) : value;
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Settle(value);
    ShowValue();
}

void Slider::SetValue(float value) {
    const float settled = Settle(value);
    // Compared after settling, so a drag within one whole step neither moves the graphics nor
    // calls a handler.
    if (settled == value_) return;
    SetValueWithoutNotify(settled);
    // A handler may add or remove handlers: run over a copy.
    const auto handlers = onValueChanged_;
    for (const auto& handler : handlers) handler(value_);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    return range == 0.0f ? 0.0f : std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f)); }

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) { SetFromPointer(e); }

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const UiRect r = RectTransform::FrameOf(gameObject()).ToCanvas();
    const bool vertical = Vertical(direction);
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    float t = vertical ? (e.position.y - r.y) / length : (e.position.x - r.x) / length;
    // On a rect 200 wide, a pointer 50 from its left gives 0.25, or 0.75 for RightToLeft;
    // SetNormalizedValue clamps positions beyond the ends.
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    const int axis = Vertical(direction) ? 1 : 0;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the anchors on the other
        // axis keep their values.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
}

}  // namespace kv
