#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace kv {

class Graphic;

// The shared part of buttons, toggles and sliders: interactable or not, and the colours of the
// target graphic for normal, pressed and disabled.
class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color pressedColor = Rgba(200, 200, 200);
    Color disabledColor = Rgba(200, 200, 200, 128);

    // interactable, enabled, active and not locked by a canvas group.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool cancelled) override;
    void LateUpdate() override { ApplyTint(); }

protected:
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace kv
