/*
 * Keeps the list of enabled Animations and steps them. Remove only blanks an entry and Animate
 * closes the gaps after its loop, so animations can come and go during a step without shifting the
 * indexes.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"

namespace kv {
namespace {
AnimationSystem* g_system = nullptr;
}  // namespace

AnimationSystem::AnimationSystem() {
    g_system = this;
    Engine::Current().AddSystem(this);
    // Animations enabled before this system existed found none to join in OnEnable, so they are
    // gathered here.
    for (GameObject* root : Engine::Current().Roots())
        for (Animation* a : root->GetComponentsInChildren<Animation>())
            if (a->isActiveAndEnabled()) Add(a);
}

AnimationSystem::~AnimationSystem() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    // A newer system may have taken over g_system and must stay current.
    if (g_system == this) g_system = nullptr;
}

AnimationSystem* AnimationSystem::Current() { return g_system; }

void AnimationSystem::Add(Animation* animation) {
    // An animation listed twice would be stepped twice a frame.
    if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end())
        animations_.push_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    const auto it = std::find(animations_.begin(), animations_.end(), animation);
    if (it == animations_.end()) return;
    *it = nullptr;
    holes_ = true;
}

void AnimationSystem::Animate(float dt) {
    // The size is read anew each turn because a step may add animations, which can also reallocate
    // the vector.
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i]) a->Step(dt);
    if (!holes_) return;
    animations_.erase(std::remove(animations_.begin(), animations_.end(), nullptr), animations_.end());
    holes_ = false;
}

}  // namespace kv
