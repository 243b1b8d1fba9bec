/*
 * Keeps the list of enabled animators and steps them once per Animate call. Add and Remove may be
 * called while that loop runs, so during a step removal only blanks an entry, and the blanks are
 * swept out afterwards.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace kv {
namespace {
AnimatorSystem* g_animatorSystem = nullptr;
}  // namespace

AnimatorSystem::AnimatorSystem() {
    g_animatorSystem = this;
    Engine::Current().AddSystem(this);
    // Picks up animators that were enabled before this system existed.
    for (GameObject* root : Engine::Current().Roots())
        for (Animator* a : root->GetComponentsInChildren<Animator>())
            if (a->isActiveAndEnabled()) Add(a);
}

AnimatorSystem::~AnimatorSystem() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    // A newer system may have taken the slot, which must then stay.
    if (g_animatorSystem == this) g_animatorSystem = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() { return g_animatorSystem; }

void AnimatorSystem::Add(Animator* animator) {
    // A second Add is ignored, or the animator would step twice a frame.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    const auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing mid-step would shift later animators under the running index and skip one.
    if (stepping_)
        *it = nullptr;
    else
        animators_.erase(it);
}

void AnimatorSystem::Animate(float dt) {
    stepping_ = true;
    // Animators enabled by a step join at the end and move from the next frame.
    const size_t count = animators_.size();
    // Indexing survives a reallocation caused by Add during a step, where an iterator would not.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->Step(dt, Time::unscaledDeltaTime);
    stepping_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace kv
