/*
 * Checks three components that set an object's rotation: one that turns all the time, one that
 * turns between a start and a stop call, and one that aims by the screen's aspect ratio. The
 * turning ones advance in physics steps, not in frames, so FramesTurning measures how many steps
 * really ran and derives the expected angle from that. Results are compared as quaternions,
 * because different Euler angles can describe one orientation.
 */
#include <cmath>

#include "platform/core/GameObject.h"
#include "run/RotateParticleSpeed.h"
#include "run/RotateQuads.h"
#include "run/RotateZModels.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

// The same orientation (either sign of the quaternion).
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    // A quaternion and its negative are the same rotation, with dot products of 1 and -1 against a
    // match, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

Quaternion TurnedAboutOwnZ(const Vector3& start, float degrees) {
    // The turn is multiplied on the right, which makes it happen about the object's own tilted Z
    // axis; on the left it would turn about the parent's Z.
    return EulerToQuaternion(start) * glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1));
}

class Spinners : public FxFixture {
protected:
    // Runs frames and says how many degrees `speed` turns in the physics steps they held.
    float FramesTurning(int frames, float speed) {
        const double before = Time::fixedTime;
        Frames(frames);
        // Rounding removes the small error in the time difference. For example, 0.5 seconds of
        // steps at 0.02 would be 25 steps, and a speed of 90 would then turn 45 degrees.
        const int steps = static_cast<int>(std::lround((Time::fixedTime - before) / Time::fixedDeltaTime));
        EXPECT_GT(steps, 0);
        return speed * static_cast<float>(steps) * Time::fixedDeltaTime;
    }
};

TEST_F(Spinners, QuadTurnsAboutItsOwnZEveryPhysicsStep) {
    const Vector3 start(30, 45, 0);
    GameObject* go = GameObject::Create("Quad");
    go->transform()->SetLocalEulerAngles(start);
    go->AddComponent<RotateQuads>()->speedRotate = 90.0f;
    const float turned = FramesTurning(30, 90.0f);
    ExpectSameRotation(go->transform()->localRotation(), TurnedAboutOwnZ(start, turned));
}

TEST_F(Spinners, ModelTurnsOnlyWhenStartedAndStopsAtItsRestingAngles) {
    const Vector3 rest(50, -215, -10);  // a board thumbnail's angles
    GameObject* go = GameObject::Create("Board");
    go->transform()->SetLocalEulerAngles(rest);
    auto* spin = go->AddComponent<RotateZModels>();
    spin->originAngle = rest;
    // These frames pass before StartRotate, so a model that spins by itself fails here.
    Frames(20);
    ExpectSameRotation(go->transform()->localRotation(), EulerToQuaternion(rest));

    spin->StartRotate();
    EXPECT_TRUE(spin->startStatus);
    const float turned = FramesTurning(25, spin->speedRotate);
    ExpectSameRotation(go->transform()->localRotation(), TurnedAboutOwnZ(rest, turned));

    spin->StopRotate();
    EXPECT_FALSE(spin->startStatus);
    // The resting angles must be back at once, before another frame runs, and the frames after it
    // show that the spin does not resume.
    ExpectSameRotation(go->transform()->localRotation(), EulerToQuaternion(rest));
    Frames(20);
    ExpectSameRotation(go->transform()->localRotation(), EulerToQuaternion(rest));
}

struct ScreenCase {
    const char* name;
    int width, height;
    float angle;
};

class SpeedLinesAim : public FxFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SpeedLinesAim, FollowsTheAspectRatioWithinBounds) {
    const ScreenCase& c = GetParam();
    Device::SetScreenSize(c.width, c.height);
    GameObject* go = GameObject::Create("SpeedLines");
    go->transform()->SetLocalEulerAngles({10, 20, 30});
    auto* aim = go->AddComponent<RotateParticleSpeed>();
    EXPECT_NEAR(aim->AngleFor(c.width, c.height), c.angle, 1e-3f);
    Frames(1);
    // The starting angles of 10, 20 and 30 are replaced outright, so X and Z end at zero.
    ExpectSameRotation(go->transform()->localRotation(), EulerToQuaternion({0, c.angle, 0}));
}

// The angle is -135 + 25 * width / height, held between -135 and -110. At 480 by 800 that is -135
// + 15 = -120; a square just reaches -110, and 1920 by 1080 would give about -90.6 without the
// upper bound.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedLinesAim,
                         ::testing::Values(ScreenCase{"Reference", 480, 800, -120.0f},
                                           ScreenCase{"TallPhone", 1080, 1920, -135.0f + 25.0f * 1080.0f / 1920.0f},
                                           ScreenCase{"VeryNarrowClampsLow", 0, 800, -135.0f},
                                           ScreenCase{"SquareClampsHigh", 800, 800, -110.0f},
                                           ScreenCase{"Landscape", 1920, 1080, -110.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
