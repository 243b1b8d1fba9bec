/*
 * Checks how rigid bodies move by stepping the physics world for a known time and comparing
 * positions with values worked out by hand. Steps advances fixed steps of 0.02 seconds, so 10
 * steps are 0.2 seconds; the interpolation test drives engine frames itself, because it looks at
 * what is shown between steps. Gravity is switched off where a test wants motion from velocity
 * alone.
 */
#include "PhysicsFixture.h"
#include "platform/core/Time.h"

namespace kv::test {
namespace {

TEST_F(PhysicsTest, GravityAndKinematicDecideWhetherABodyFalls) {
    struct Case {
        bool gravity;
        bool kinematic;
        bool falls;
    };
    // The last case has gravity on and still must not fall: being kinematic wins.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        GameObject* go = DynamicBox("Body", {0, 10, 0}, {1, 1, 1});
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(c.gravity);
        rb->SetKinematic(c.kinematic);
        Steps(25);  // half a second
        const float drop = 10.0f - go->transform()->position().y;
        // Free fall for half a second covers 0.5 * 9.81 * 0.25, about 1.23 units. The tolerance of
        // 0.15 leaves room for the error of moving in steps.
        if (c.falls)
            EXPECT_NEAR(drop, 0.5f * 9.81f * 0.25f, 0.15f);
        else
            EXPECT_NEAR(drop, 0.0f, 1e-5f);
        // Removed at once, since the next round puts its body in the same place.
        DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, VelocityChangeActsAtOnceAndSleepStopsTheBody) {
    GameObject* go = DynamicBox("Body", {0, 0, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Steps(1);
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({0, -7, 0}, ForceMode::VelocityChange);
    // Read with no step in between: this mode changes the velocity directly and does not wait for
    // the next step.
    EXPECT_FLOAT_EQ(rb->velocity().y, -7.0f);
    Steps(10);
    EXPECT_NEAR(go->transform()->position().y, -7.0f * 0.2f, 1e-3f);

    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    const float y = go->transform()->position().y;
    Steps(5);
    // With gravity off, only a leftover velocity could move the body here, so this shows that
    // sleeping cleared it.
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, TeleportingKeepsVelocityAndFreezeRotationKeepsUpright) {
    // A box that lands on a slope of 20 degrees would tip if its rotation were free. The rotation
    // has to remain exactly the identity, which this quaternion writes with w first.
    Box("Ramp", {0, -1, 0}, {10, 1, 10})->transform()->SetEulerAngles({0, 0, 20});
    GameObject* go = DynamicBox("Body", {0, 2, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    Steps(60);
    EXPECT_EQ(go->transform()->rotation(), Quaternion(1, 0, 0, 0));
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 3, 0});
    // The jump sets the position only. The body goes on at 3 units a second from the new place and
    // is at 50.6 after 0.2 seconds.
    go->transform()->SetPosition({50, 50, 0});
    Steps(10);
    EXPECT_NEAR(go->transform()->position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, 50.0f + 3.0f * 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAStaticCollider) {
    GameObject* lower = DynamicBox("Lower", {0, 0, 0}, {2, 1, 2});
    lower->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    Destroy(lower->GetComponent<Rigidbody>());
    // Gives the removal a step to take effect before the second box arrives.
    Steps(1);
    GameObject* upper = DynamicBox("Upper", {0, 2, 0}, {1, 1, 1});
    Steps(80);
    // The lower box ends at y = 0.5 and the upper one is half a unit from centre to bottom, so it
    // rests at 1.0.
    EXPECT_NEAR(upper->transform()->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(lower->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_EQ(upper->GetComponent<ContactRecorder>()->Count("enter", "Lower"), 1);
}

TEST_F(PhysicsTest, InterpolatedBodiesShowPosesBetweenSteps) {
    GameObject* go = DynamicBox("Body", {0, 0, 0}, {1, 1, 1});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({10, 0, 0});
    // At 10 units a second one step moves the body 0.2. The shown pose runs one step behind: it
    // slides from the last pose but one to the last while time passes towards the next step.
    engine_->Frame(0.02f);
    engine_->Frame(0.02f);  // two steps: the body is at x = 0.4
    engine_->Frame(0.01f);  // no step: shown half-way between the last two step poses
    EXPECT_NEAR(go->transform()->position().x, 0.3f, 1e-3f);
    engine_->Frame(0.01f);  // one step: the body is at 0.6, shown from 0.4
    EXPECT_NEAR(go->transform()->position().x, 0.4f, 1e-3f);
    rb->SetInterpolation(RigidbodyInterpolation::None);
    // No step happens in this frame; without interpolation the pose of the last step, 0.6, is
    // shown as it is.
    engine_->Frame(0.01f);
    EXPECT_NEAR(go->transform()->position().x, 0.6f, 1e-3f);
}

TEST_F(PhysicsTest, ClonesJoinTheWorldOnTheirOwn) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* original = DynamicBox("Crate", {0, 1, 0}, {1, 1, 1});
    // Placed 5 units to the side, so the two crates fall without touching each other.
    GameObject* clone = Instantiate(original, Vector3(5, 3, 0), Quaternion(1, 0, 0, 0));
    Steps(120);
    EXPECT_NEAR(clone->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(clone->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(clone->GetComponent<ContactRecorder>()->Count("enter", "Ground"), 1);
    // Ground, original and clone.
    EXPECT_EQ(world_->colliderCount(), 3u);
}

}  // namespace
}  // namespace kv::test
