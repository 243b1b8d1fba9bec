#pragma once
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/HeroController.h"
#include "tests/store/TempFolder.h"

namespace kv::test {

// The hero's measures that a fixture may tune.
struct HeroTuning {
    float radius = 0.4f;
    float rollLength = 1.5f;
    float sideLength = 0.6f;  // the left and right clips
    float speedMoveLeftRight = 10.0f;  // 20 units a second with the action multiplier
    float speedJumpNormal = 8.0f;
};

// A headless run on a flat test track: a static floor on "MCG-Terrain" with its top at y = 0 and
// a hero standing on it with a capsule volume, a ray point at its feet and short keyed clips.
class HeroFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // The steps of SetUp, for fixtures that build their own world around the hero.
    void OpenWorld(uint64_t seed);
    static void AddFloor(const Vector3& centre, const Vector3& size);
    void AddHero(const HeroTuning& tuning = {});
    // Lets the hero land, then starts the run.
    void StartRun(int settleFrames);

    // Runs frames until `done` holds or `maxFrames` ran; the number of frames it took.
    template <class Pred>
    int RunUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            engine->Frame(kFrame);
        }
        return done() ? maxFrames : -1;
    }
    void Frames(int count) { engine->RunFrames(count, kFrame); }
    float X() const { return hero->transform()->position().x; }
    float Y() const { return hero->transform()->position().y; }
    GameObject* ColliderObject() const { return hero->myCollider.get(); }
    bool Playing(const char* clip) const;

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimationSystem> animation;
    HeroController* hero = nullptr;
};

}  // namespace kv::test
