/*
 * Checks the built chaser and police car models against what the run code needs from them. The
 * chaser's controller must name clips that its animation holds, and the tracks of those clips must
 * find parts by path below the root. The remaining tests instantiate a template, activate it, step
 * the engine and read the transforms or renderers that result.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/chaser/ChaserClips.h"
#include "content/chaser/ChaserModels.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "run/EnemyController.h"

namespace kv::test {
namespace {

class ChaserModel : public ::testing::Test {
protected:
    // Declared before the animation system, so it is constructed first and destroyed last.
    Engine engine{EngineConfig{true, 3}};
    AnimationSystem animation;
};

// Every track of a clip must land on a part, or the clip silently does nothing.
void ExpectTracksBind(GameObject* root, const AnimationClip& clip) {
    for (const AnimationTrack& track : clip.tracks())
        EXPECT_NE(root->transform()->Find(track.path), nullptr) << clip.name() << ": " << track.path;
}

// Works on the template itself, without instantiating or running it, so only the built data is
// examined.
TEST_F(ChaserModel, ChaserTemplateNamesClipsItHoldsAndAnimatesItsOwnParts) {
    GameObject* chaser = ChaserModels::BuildChaser();
    EXPECT_FALSE(chaser->activeSelf()) << "a template stays inactive";
    auto* enemy = chaser->GetComponent<EnemyController>();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->aniEnemy);
    for (const std::string& name : {enemy->aniRun, enemy->aniJump, enemy->aniFall, enemy->aniStan, enemy->aniAttack,
                                    enemy->aniIdleStart}) {
        AnimationState* state = enemy->aniEnemy->GetState(name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_GT(state->length(), 0.2f) << name;
        ExpectTracksBind(chaser, state->clip());
    }
    // Read from the clip rather than the state, so this is the wrap mode the clip was built with.
    EXPECT_EQ(enemy->aniEnemy->GetState(enemy->aniRun)->clip().wrapMode(), WrapMode::Loop);
    // The hero is at depth 0 and the chaser behind him has negative depths, so far is the smaller
    // number.
    EXPECT_LT(enemy->pointZFar, enemy->pointZNear);
    EXPECT_LT(enemy->pointZNear, 0.0f) << "near is still behind the hero";
}

TEST_F(ChaserModel, HidingTheChildrenHidesEveryVisiblePart) {
    GameObject* chaser = Instantiate(ChaserModels::BuildChaser());
    chaser->SetActive(true);
    // Counted before hiding, so the empty result at the end means that parts were there and went
    // away; the search passes over inactive objects.
    const size_t parts = chaser->GetComponentsInChildren<MeshRenderer>().size();
    EXPECT_GE(parts, 6u) << "torso, head, two arms, two legs";
    // Hiding switches off the children, so a renderer on the root would stay in view.
    EXPECT_EQ(chaser->GetComponent<MeshRenderer>(), nullptr) << "the root itself draws nothing";
    chaser->GetComponent<EnemyController>()->HideMesh();
    EXPECT_TRUE(chaser->GetComponentsInChildren<MeshRenderer>().empty());
}

TEST_F(ChaserModel, RunStrideSwingsTheLegsOppositeWays) {
    GameObject* chaser = Instantiate(ChaserModels::BuildChaser());
    chaser->SetActive(true);
    engine.RunFrames(1);  // the chaser's own start loops the idle
    auto* anim = chaser->GetComponent<Animation>();
    ASSERT_TRUE(anim->Play(ChaserClips::kRun));
    // Play only selects the clip; the following frame applies its pose to the legs.
    engine.RunFrames(1);
    Transform* legL = chaser->transform()->Find("Police/LegL");
    Transform* legR = chaser->transform()->Find("Police/LegR");
    const float left = legL->localRotation().x, right = legR->localRotation().x;
    EXPECT_GT(std::abs(left), 0.1f);
    // The product is negative only when the signs differ: 0.3 and -0.3 give -0.09, while two legs
    // swinging together give a positive number. The check on the left leg keeps a nearly neutral
    // pose from counting.
    EXPECT_LT(left * right, 0.0f);
}

TEST_F(ChaserModel, PoliceCarFlashesRedAndBlueInTurn) {
    GameObject* car = Instantiate(ChaserModels::BuildPoliceCar());
    car->SetActive(true);
    Transform* red = car->transform()->Find("LightRed");
    Transform* blue = car->transform()->Find("LightBlue");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(car->transform()->Find("Body"), nullptr);
    int redOnly = 0, blueOnly = 0;
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrames(1);
        // A light counts as lit when its scale is above one half, and exactly one must be lit in
        // every frame, so neither a dark gap nor an overlap is allowed.
        const bool redLit = red->localScale().x > 0.5f, blueLit = blue->localScale().x > 0.5f;
        EXPECT_NE(redLit, blueLit) << "frame " << frame;
        redOnly += redLit;
        blueOnly += blueLit;
    }
    // Since one light is lit per frame, the counts add up to 60; both above 15 allows any split
    // from 16/44 to 44/16.
    EXPECT_GT(redOnly, 15);
    EXPECT_GT(blueOnly, 15);
}

}  // namespace
}  // namespace kv::test
