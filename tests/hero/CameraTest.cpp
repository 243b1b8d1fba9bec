/*
 * Follows the camera from its menu framing to the hero and back, and checks the smoothing it uses
 * and the bending of the world. During the menu the animator holds the camera; once its move is
 * over it switches itself off and the controller starts to follow. The bend controller writes to
 * the shared RenderSettings, so that test resets them before each part.
 */
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"
#include "run/CameraController.h"
#include "run/CameraMenuAnimator.h"
#include "run/CurvedController.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

using CameraRig = HeroFixture;

TEST_F(CameraRig, MenuMoveHandsTheCameraToTheFollow) {
    GameObject* go = GameObject::Create("MainCamera");
    // Kept inactive while it is put together, so that neither component starts before originPoint
    // is set.
    go->SetActive(false);
    auto* animator = go->AddComponent<CameraMenuAnimator>();
    auto* camera = go->AddComponent<CameraController>();
    camera->originPoint = {0, 6, -9};
    go->SetActive(true);
    Frames(12);
    EXPECT_FALSE(camera->mesStartFollow) << "the menu framing holds until play";
    animator->SetTrigger("TriPlay");
    // Waits for the length of the move at 60 frames a second, plus 8 frames of slack for the
    // handover.
    Frames(static_cast<int>(animator->moveTime * 60) + 8);
    EXPECT_TRUE(camera->mesStartFollow);
    EXPECT_EQ(camera->objectFollow.get(), hero->gameObject());
    EXPECT_EQ(camera->deltaPoint, camera->originPoint);
    EXPECT_FALSE(animator->enabled());
    hero->MoveLeft(true);
    Frames(90);
    EXPECT_NEAR(go->transform()->position().x, X(), 0.05f) << "the camera settles behind the hero";
    // Going back to the menu undoes the handover: following ends and the animator is on again.
    camera->CallStart();
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(CameraRig, SmoothDampReachesWithoutOvershoot) {
    Vector3 velocity(0.0f), p(0.0f);
    const Vector3 target(5, 0, -3);
    float maxX = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // The velocity has to be carried from one call to the next, as the damping builds on it.
        p = CameraController::SmoothDamp(p, target, &velocity, 0.25f, kFrame);
        // The highest value is tracked because a brief overshoot would no longer show in the final
        // position.
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    EXPECT_NEAR(p.z, -3.0f, 1e-3f);
    EXPECT_LE(maxX, 5.0f);
}

TEST_F(CameraRig, BendSwaysWithinBoundsAndOnlyWhenAllowed) {
    RenderSettings::Reset();
    GameObject* go = GameObject::Create("Curved");
    go->SetActive(false);
    auto* curved = go->AddComponent<CurvedController>();
    curved->maxXBend = 0.05f;
    curved->minXBend = -0.05f;
    curved->speedXBend = {0.02f, 0.02f};
    go->SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(RenderSettings::bend.horizontalBend, 0.05f) << "a value past its bound stops on it";
    EXPECT_FLOAT_EQ(RenderSettings::bend.verticalBend, 0.0f) << "bounds of zero hold it still";

    Modules::curvedWorld = 0;
    RenderSettings::Reset();
    GameObject* off = GameObject::Create("CurvedOff");
    off->SetActive(false);
    off->AddComponent<CurvedController>()->maxXBend = 1.0f;
    off->SetActive(true);
    // The first controller is stopped because it writes to the same bend and would hide whether
    // the second one left it at zero.
    curved->SetEnabled(false);
    Frames(30);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FLOAT_EQ(RenderSettings::bend.horizontalBend, 0.0f);
}

}  // namespace
}  // namespace kv::test
