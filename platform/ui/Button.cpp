/*
 * Turns a completed press into calls to two lists of handlers, plain functions and named component
 * methods. OnPointerUp leads to Click, which tests only whether the button is interactable;
 * IsClickable also requires it to be shown, and FindClickable relies on that.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace kv {

void Button::AddListener(Ref<Component> target, std::string method) {
    // Only named calls are compared; std::function values have no equality, so a plain handler
    // added twice runs twice.
    const bool known = std::any_of(calls_.begin(), calls_.end(), [&](const NamedCall& call) {
        return call.target.get() == target.get() && call.method == method;
    });
    if (!known) calls_.push_back({target, std::move(method)});
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A handler may add or remove handlers (or destroy this button): run over a copy.
    const auto handlers = onClick_;
    // Both lists are copied before the first call, and no member is touched afterwards. Plain
    // handlers run before named calls, whose targets are looked up only at their turn, so a target
    // gone by then is skipped.
    const auto calls = calls_;
    for (const auto& handler : handlers) handler();
    for (const NamedCall& call : calls)
        if (Component* target = call.target.get()) target->CallByName(call.method);
    return true;
}

bool Button::IsClickable() const { return IsInteractable() && IsShown(); }

bool Button::IsShown() const {
    if (!isActiveAndEnabled() || !gameObject()->GetComponentInParent<Canvas>()) return false;
    if (CanvasGroup::AlphaOf(gameObject()) <= 0.0f) return false;
    const UiRect r = RectTransform::FrameOf(gameObject()).ToCanvas();
    return r.width > 0.0f && r.height > 0.0f;
}

// Among objects sharing a name, one that is hidden or disabled is passed over and the search goes
// on.
Button* Button::FindClickable(std::string_view name) {
    if (!Engine::Exists()) return nullptr;
    for (GameObject* root : Engine::Current().Roots())
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (b->gameObject()->name() == name && b->IsClickable()) return b;
    return nullptr;
}

void Button::OnPointerUp(const PointerEvent& e, bool cancelled) {
    // The base class goes first, because a handler run by Click may destroy this button.
    Selectable::OnPointerUp(e, cancelled);
    if (!cancelled) Click();
}

}  // namespace kv
