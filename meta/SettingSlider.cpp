/*
 * Turns a pointer position into a clamped value, draws it, and reports it when it changed.
 */
#include "meta/SettingSlider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kv {

void SettingSlider::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    ShowValue();
}

void SettingSlider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping, so dragging on past an end reports nothing more.
    if (value_ != before && onValueChanged) onValueChanged(value_);
}

void SettingSlider::SetFromPointer(const PointerEvent& e) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->CanvasRect();
    if (r.width <= 0.0f) return;
    // With r.x at 100 and a width of 200, a press at 150 gives 0.25.
    SetValue((e.position.x - r.x) / r.width);
}

void SettingSlider::ShowValue() {
    if (fill) fill->fillAmount = value_;
    if (!handle) return;
    handle->anchorMin.x = handle->anchorMax.x = value_;
}

}  // namespace kv
