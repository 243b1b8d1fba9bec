/*
 * Both queries walk from the object itself to the root and skip disabled groups. Alphas multiply,
 * so 0.5 inside 0.5 gives 0.25, while one refusing group ends the press check. A null object gives
 * 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace kv {

float CanvasGroup::AlphaOf(const GameObject* object) {
    float alpha = 1.0f;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

}  // namespace kv
