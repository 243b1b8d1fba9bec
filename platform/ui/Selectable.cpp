/*
 * Tints a widget's graphics to show whether it is usable, pressed or idle. Pointer events only set
 * the pressed flag and then run the same ApplyTint that LateUpdate runs, so a change to
 * interactable or to a canvas group shows without a call from outside.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace kv {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&, bool) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    const bool usable = IsInteractable();
    // Disabled wins over pressed, so a widget that is locked while held down turns grey.
    if (Graphic* g = targetGraphic.get()) g->SetTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
    // Walks the children only when the state changes: this runs every frame.
    if (labelsUsable_ != static_cast<int>(usable)) TintLabels(usable);
}

void Selectable::TintLabels(bool usable) {
    labelsUsable_ = usable;
    const Graphic* target = targetGraphic.get();
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) {
        // A nested widget tints its own graphics.
        if (g == target || g->gameObject()->GetComponentInParent<Selectable>() != this) continue;
        g->SetTint(usable ? Color(1.0f) : disabledLabelColor);
    }
}

}  // namespace kv
