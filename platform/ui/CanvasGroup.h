#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiAnimation.h"

namespace kv {

// Fades and locks a whole subtree: alpha multiplies every graphic under it, and a group that is
// not interactable (or does not block presses) takes its widgets out of pointer routing.
class CanvasGroup final : public Component {
    KV_COMPONENT(CanvasGroup)
public:
    CanvasGroup() { UiAnimation::Register(); }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of every group from this object up to its canvas.
    static float AlphaOf(const GameObject* object);
    // False when some group above refuses presses or interaction.
    static bool AllowsInteraction(const GameObject* object);
};

}  // namespace kv
