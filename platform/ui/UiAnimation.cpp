/*
 * Fills the shared table through which animation writes to interface components. The three setters
 * look their component up on the object at call time and return false when it has none, so the
 * caller can tell that nothing was written.
 */
#include "platform/ui/UiAnimation.h"

#include "platform/anim/AnimatedProperties.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace kv::UiAnimation {

void Register() {
    // The initialiser of a function-local static runs once, so later calls leave the table as it
    // is.
    static const bool registered = [] {
        AnimatedProperties& table = AnimatedProperties::Table();
        table.setAnchoredPosition = [](GameObject* o, const Vector2& p) {
            RectTransform* rt = o->GetComponent<RectTransform>();
            if (rt) rt->anchoredPosition = p;
            return rt != nullptr;
        };
        table.setAlpha = [](GameObject* o, float alpha) {
            CanvasGroup* group = o->GetComponent<CanvasGroup>();
            if (group) group->alpha = alpha;
            return group != nullptr;
        };
        table.setColor = [](GameObject* o, const Vector4& color) {
            Graphic* graphic = o->GetComponent<Graphic>();
            if (graphic) graphic->color = color;
            return graphic != nullptr;
        };
        // Gives setAlpha a CanvasGroup to write to; an existing one is kept.
        table.ensureAlpha = [](GameObject* o) {
            if (!o->GetComponent<CanvasGroup>()) o->AddComponent<CanvasGroup>();
        };
        return true;
    }();
    (void)registered;
}

}  // namespace kv::UiAnimation
