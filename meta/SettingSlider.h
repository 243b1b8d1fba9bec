#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace kv {

class Image;
class RectTransform;

// A horizontal slider from 0 to 1: pressing or dragging along it sets the value, the fill bar
// and the handle follow, and the change is reported.
class SettingSlider final : public Component, public PointerTarget {
    KV_COMPONENT(SettingSlider)
public:
    Ref<Image> fill;
    Ref<RectTransform> handle;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Moves the slider without reporting it (a dialog showing the saved setting).
    void SetValueWithoutNotify(float value);
    void SetValue(float value);

    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
    void OnPointerDrag(const PointerEvent& e) override { SetFromPointer(e); }
    bool TakesDrag() const override { return true; }

private:
    void SetFromPointer(const PointerEvent& e);
    void ShowValue();
    float value_ = 0.0f;
};

}  // namespace kv
