#pragma once
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "tests/store/TempFolder.h"

namespace kv::test {

// A headless run with a puppet hero (its controller switched off, so only the test moves it) and
// a chaser with short keyed clips. `heroPath`, when set, places the hero at every physics step
// before the chaser records it.
class ChaserFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    void Frames(int count) { engine->RunFrames(count, kFrame); }
    // Frames until `done` holds; the number it took, or -1 after `maxFrames`.
    int RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    Vector3 ChaserAt() const;
    bool Shown() const;
    bool Playing(const char* clip) const;
    void PlaceHero(const Vector3& p);

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimationSystem> animation;
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    int physicsSteps = 0;
    std::function<Vector3(int step)> heroPath;
};

}  // namespace kv::test
