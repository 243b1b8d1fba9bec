#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace kv {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the slider's rect. The
// fill stretches from the start to the value and the handle sits at it; both are laid out by
// anchors, so they follow the slider's size.
class Slider final : public Selectable {
    KV_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void AddListener(std::function<void(float)> handler) { onValueChanged_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers); calls the handlers when the value changed.
    void SetValue(float value);
    // Moves the slider without calling the handlers (a dialog showing a saved setting).
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 at the start.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    bool TakesDrag() const override { return true; }
    void OnEnable() override { ShowValue(); }

private:
    float Settle(float value) const;
    void SetFromPointer(const PointerEvent& e);
    void ShowValue();

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> onValueChanged_;
};

}  // namespace kv
