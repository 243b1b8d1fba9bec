#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/PanelShowUseItem.h"
#include "state/Modules.h"
#include "tests/store/TempFolder.h"

namespace kv::test {

// Stands in for the Save Me dialog: counts the offers it receives.
class SaveMeProbe final : public Component {
    KV_COMPONENT(SaveMeProbe)
public:
    int offers = 0;
    void StartShowMessage() { ++offers; }
    const MethodTable* Methods() const override;
};

// Moves its object towards the hero along z, as the track does.
class TowardsHero final : public Component {
    KV_COMPONENT(TowardsHero)
public:
    float speed = 12.0f;  // units a second
    void FixedUpdate() override;
};

// A headless run on a small track: a floor on "MCG-Terrain" with its top at y = 0, a hero with a
// capsule volume and a short clip for every marker, the run screen's timer column and timer
// templates, worn item templates, the Save Me dialog and the bonus-road backdrop.
class CollideFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    template <class Pred>
    int RunUntil(Pred done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            engine->Frame(kFrame);
        }
        return done() ? maxFrames : -1;
    }
    void Frames(int count) { engine->RunFrames(count, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A barrier box on "MCG-Barrier"; moving ones come at the hero.
    GameObject* AddBarrier(const Vector3& centre, const Vector3& size, TypeFalling falling,
                           TypeBarrier type = TypeBarrier::normal, bool moving = true);
    // A pickup trigger with its visible model as first child.
    GameObject* AddPickup(TypeItems type, const Vector3& at, bool moving = true);
    // Delivers a contact with one point straight to the hero.
    void Touch(GameObject* other, const Vector3& worldPoint);

    PanelShowUseItem* Timer(TypeItems code) const;
    int TimerCount() const;
    bool Wears(const char* model) const;
    float X() const { return hero->transform()->position().x; }
    float Y() const { return hero->transform()->position().y; }
    bool LogHas(const std::string& line) const;

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimationSystem> animation;
    std::unique_ptr<AnimatorSystem> animators;
    HeroController* hero = nullptr;
    SaveMeProbe* saveMe = nullptr;
    GameObject* floor = nullptr;
    GameObject* backdrop = nullptr;
    GameObject* magnetVolume = nullptr;

private:
    void BuildHero();
    void BuildRunScreen();
    void BuildItemTemplates();
};

}  // namespace kv::test
