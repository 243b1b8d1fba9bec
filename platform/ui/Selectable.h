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
    // Laid over the widget's other graphics (its label, its icon) while it cannot be used, so a
    // greyed button does not keep a bright caption that reads as usable.
    Color disabledLabelColor = Rgba(150, 150, 150, 150);

    // interactable, enabled, active and not locked by a canvas group.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool cancelled) override;
    void LateUpdate() override { ApplyTint(); }

protected:
    void ApplyTint();

private:
    void TintLabels(bool usable);

    bool pressed_ = false;
    int labelsUsable_ = -1;  // the state the labels were last tinted for; -1 before the first

};

}  // namespace kv
