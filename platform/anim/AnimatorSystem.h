#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace kv {

class Animator;

// Steps every enabled Animator once a frame in the engine's animation phase, with scaled time
// (or unscaled, per animator). One per engine, created by the game and by tests.
class AnimatorSystem final : public EngineSystem {
public:
    AnimatorSystem();
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    static AnimatorSystem* Current();

    void Animate(float dt) override;
    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    std::vector<Animator*> animators_;  // null where one left during a step
    bool stepping_ = false;
};

}  // namespace kv
