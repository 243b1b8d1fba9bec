#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace kv {

class Animation;

// Steps every enabled Animation once a frame, after Update and routines, with scaled time (a
// paused game holds its poses). One per engine, created by the game and by tests.
class AnimationSystem final : public EngineSystem {
public:
    // Joins the current engine and takes in every enabled Animation already in the scene.
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* Current();

    void Animate(float dt) override;
    void Add(Animation* animation);
    void Remove(Animation* animation);

private:
    std::vector<Animation*> animations_;  // null where one left during a step
    bool holes_ = false;
};

}  // namespace kv
