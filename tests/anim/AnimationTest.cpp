/*
 * Plays clips on a small Hero/Body/Arm tree and reads the arm's transform back after a known
 * number of frames. An Animation on the root owns the clips and their states, tracks address
 * descendants by path, and poses change as the engine's frames pass while an AnimationSystem
 * exists. Since "slide" covers 10 units in one second and a frame lasts 0.1 s, each frame at
 * normal speed moves the arm by 1, which is where most expected numbers come from.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace kv {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    // The engine and the animation system are created before any object, so both are there when
    // the Animation component is added.
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        system_ = std::make_unique<AnimationSystem>();
        hero_ = GameObject::Create("Hero");
        GameObject* body = GameObject::Create("Body", hero_->transform());
        arm_ = GameObject::Create("Arm", body->transform())->transform();
        anim_ = hero_->AddComponent<Animation>();
        // "slide" moves the arm from x 0 to x 10 over one second.
        auto slide = std::make_shared<AnimationClip>("slide");
        slide->Position("Body/Arm", 0.0f, {0, 0, 0}).Position("Body/Arm", 1.0f, {10, 0, 0});
        anim_->AddClip(slide);
        auto grow = std::make_shared<AnimationClip>("grow");
        grow->Scale("Body/Arm", 0.0f, {1, 1, 1}).Scale("Body/Arm", 2.0f, {3, 3, 3});
        anim_->AddClip(grow);
        // Keeps a clip from starting by itself on the first frame; tests call Play themselves, and
        // the one about the default clip turns this back on.
        anim_->SetPlayAutomatically(false);
    }
    // Objects are destroyed while the system and the engine still exist, then those two go in the
    // reverse order of their creation.
    void TearDown() override {
        engine_->DestroyAll();
        system_.reset();
        engine_.reset();
    }
    // Frames of 0.1 s.
    void Run(int frames) { engine_->RunFrames(frames, 0.1f); }
    float ArmX() const { return arm_->localPosition().x; }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AnimationSystem> system_;
    GameObject* hero_ = nullptr;
    Transform* arm_ = nullptr;
    Animation* anim_ = nullptr;
};

TEST_F(AnimationTest, PlayPosesTheNamedDescendantOverTime) {
    ASSERT_TRUE(anim_->Play("slide"));
    Run(3);
    EXPECT_NEAR(ArmX(), 3.0f, 1e-3f);
    EXPECT_NEAR(anim_->GetState("slide")->normalizedTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(anim_->IsPlaying("slide"));
    EXPECT_FALSE(anim_->IsPlaying("grow"));
    EXPECT_FALSE(anim_->Play("missing"));
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode mode;
        float armXAfter13;  // 1.3 s into a 1 s clip
        bool stillPlaying;
    };
    // After 1.3 s, Loop has wrapped to 0.3 s and gives x 3, while PingPong is on its way back at
    // 0.7 s and gives 7. The other modes hold the end pose at 10, but ClampForever still counts as
    // playing.
    const Case cases[] = {{WrapMode::Once, 10.0f, false},
                          {WrapMode::Default, 10.0f, false},
                          {WrapMode::Loop, 3.0f, true},
                          {WrapMode::PingPong, 7.0f, true},
                          {WrapMode::ClampForever, 10.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        anim_->GetState("slide")->SetWrapMode(c.mode);
        anim_->Play("slide");
        Run(13);
        EXPECT_NEAR(ArmX(), c.armXAfter13, 1e-3f);
        EXPECT_EQ(anim_->isPlaying(), c.stillPlaying);
        // All cases share one state, so this rewind is what lets the next case start from time 0.
        anim_->Stop();
        EXPECT_FLOAT_EQ(anim_->GetState("slide")->time(), 0.0f);  // stopping rewinds
    }
}

TEST_F(AnimationTest, SpeedAndTimeSetBeforePlayTakeEffect) {
    AnimationState* s = anim_->GetState("slide");
    s->SetSpeed(2.0f);
    s->SetTime(0.2f);
    s->SetWrapMode(WrapMode::Once);
    anim_->Play("slide");
    Run(2);  // 0.2 + 2 x 0.2
    EXPECT_NEAR(ArmX(), 6.0f, 1e-3f);
    Run(2);
    EXPECT_FALSE(anim_->isPlaying());  // ran out at 1 s of clip time
    EXPECT_NEAR(ArmX(), 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->length(), 1.0f);
}

TEST_F(AnimationTest, PlayReplacesWhatPlaysAndKeepsAPlayingClipsTime) {
    anim_->Play("slide");
    Run(5);
    anim_->Play("grow");
    EXPECT_FALSE(anim_->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(anim_->GetState("slide")->time(), 0.0f);
    Run(10);
    // Ten frames are 1 s, half of the 2 s clip that scales from 1 to 3, hence 2. The arm's x keeps
    // the 5 that "slide" reached in its five frames.
    EXPECT_NEAR(arm_->localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-3f);  // no longer driven
    anim_->Play("grow");  // already playing: goes on, not rewound
    Run(1);
    EXPECT_NEAR(anim_->GetState("grow")->time(), 1.1f, 1e-4f);
}

TEST_F(AnimationTest, ScaledTimeDrivesClipsAndAPausedGameHoldsThePose) {
    anim_->Play("slide");
    Time::timeScale = 0.5f;
    // Four frames at half scale advance the clip by 0.2 s, so x is 2.
    Run(4);
    EXPECT_NEAR(ArmX(), 2.0f, 1e-3f);
    Time::timeScale = 0.0f;
    Run(4);
    EXPECT_NEAR(ArmX(), 2.0f, 1e-3f);
    // The time scale is static and outlives this fixture, so it is set back for whatever test runs
    // next.
    Time::timeScale = 1.0f;
}

TEST_F(AnimationTest, CrossFadeBlendsIntoTheNewClipAndStopsTheOld) {
    auto hold = std::make_shared<AnimationClip>("hold");
    // One key gives the same pose at every time, so any movement of the arm during the fade comes
    // from the blend weights alone.
    hold->Position("Body/Arm", 0.0f, {-10, 0, 0}).SetLength(5.0f).SetWrapMode(WrapMode::Loop);
    anim_->AddClip(hold);
    // "slide" reaches its end just as the fade begins. ClampForever keeps it playing at x 10, so
    // there is still an old pose to blend from.
    anim_->GetState("slide")->SetWrapMode(WrapMode::ClampForever);
    anim_->Play("slide");
    Run(10);
    anim_->CrossFade("hold", 0.4f);
    Run(2);  // half way: between 10 and -10
    // The bounds are loose on purpose: they prove that both clips contribute without fixing the
    // exact shape of the fade.
    EXPECT_GT(ArmX(), -9.0f);
    EXPECT_LT(ArmX(), 9.0f);
    EXPECT_TRUE(anim_->IsPlaying("slide"));
    // Brings the total to 0.5 s, past the 0.4 s fade, so the old clip must have stopped.
    Run(3);
    EXPECT_NEAR(ArmX(), -10.0f, 1e-3f);
    EXPECT_FALSE(anim_->IsPlaying("slide"));
    EXPECT_TRUE(anim_->IsPlaying("hold"));
}

TEST_F(AnimationTest, SmoothKeysCurveThroughTheirNeighbours) {
    std::vector<Vector3Key> keys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}};
    // On a straight line a smooth curve matches the line; between unequal steps it differs.
    EXPECT_NEAR(AnimationClip::SampleVector(keys, 0.5f, KeyInterpolation::Smooth).x, 0.5f, 1e-4f);
    // The second segment now rises by 4 where the first rises by 1. Linear sampling at 1.5 gives 1
    // + 4 / 2 = 3.
    keys[2].value.x = 5.0f;
    const float smooth = AnimationClip::SampleVector(keys, 1.5f, KeyInterpolation::Smooth).x;
    EXPECT_NEAR(AnimationClip::SampleVector(keys, 1.5f, KeyInterpolation::Linear).x, 3.0f, 1e-4f);
    EXPECT_LT(smooth, 3.0f);  // eases out of the slower segment
    // A time past the last key yields the last key's value; the curve is not extended.
    EXPECT_NEAR(AnimationClip::SampleVector(keys, 9.0f, KeyInterpolation::Smooth).x, 5.0f, 1e-4f);
    const std::vector<RotationKey> turn = {{0, EulerToQuaternion({0, 0, 0})}, {1, EulerToQuaternion({0, 90, 0})}};
    const Quaternion half = AnimationClip::SampleRotation(turn, 0.5f, KeyInterpolation::Linear);
    EXPECT_NEAR(QuaternionToEuler(half).y, 45.0f, 1e-2f);
}

TEST_F(AnimationTest, PlaysItsDefaultClipOnStartAndClonesPlayOnTheirOwnTree) {
    anim_->SetPlayAutomatically(true);
    anim_->SetDefaultClip("slide");
    // Cloned after the default clip is set and before any frame, so both copies start together and
    // reach x 2 after two frames.
    GameObject* clone = Instantiate(hero_);
    Run(2);
    EXPECT_TRUE(anim_->IsPlaying("slide"));
    Transform* cloneArm = clone->transform()->Find("Body/Arm");
    EXPECT_NEAR(cloneArm->localPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(ArmX(), 2.0f, 1e-3f);
    clone->GetComponent<Animation>()->Stop();
    Run(1);
    // Stopping leaves the clone's arm where it was, while the original moves on to 3: the two
    // share neither playback state nor transforms.
    EXPECT_NEAR(cloneArm->localPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(ArmX(), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace kv
