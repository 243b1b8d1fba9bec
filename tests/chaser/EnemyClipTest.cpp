/*
 * Checks how the chaser chooses, times and loops its clips. Direct calls to CallAniNew and
 * CallAniMenu cover the speed formula, the wrap mode and requests that cannot be played, while the
 * last test goes through the hero's recorded status to reach the same code during a run. The base
 * speed of 0.75 runs through the expected values.
 */
#include "platform/anim/Animation.h"
#include "state/Modules.h"
#include "tests/chaser/ChaserFixture.h"

namespace kv::test {
namespace {

using Clips = ChaserFixture;

TEST_F(Clips, CreationLoopsTheStartLineIdle) {
    EXPECT_TRUE(Playing("idle"));
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle);
    EXPECT_EQ(chaser->aniEnemy->GetState("idle")->EffectiveWrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(chaser->aniEnemy->GetState("idle")->speed(), 0.75f);
}

TEST_F(Clips, NewClipSpeedIsScaledShiftedAndCappedUnlessUncapped) {
    struct Case {
        float speedMore, speedAdd, maxSpeed, speed;
        bool loop;
    };
    // The speed is 0.75 x speedMore + speedAdd, limited by maxSpeed unless that is negative. So
    // 0.75 + 0.5 = 1.25 stays under 1.75, 0.75 + 1.5 = 2.25 is cut to 1.75, and 0.75 x 4 = 3
    // passes with -1.
    for (const Case c : {Case{1.0f, 0.0f, -1.0f, 0.75f, true}, Case{2.0f, 0.0f, -1.0f, 1.5f, false},
                         Case{1.0f, 0.5f, 1.75f, 1.25f, true}, Case{1.0f, 1.5f, 1.75f, 1.75f, false},
                         Case{4.0f, 0.0f, -1.0f, 3.0f, true}}) {
        SCOPED_TRACE(c.speed);
        // Moves the playhead off the start, so a time of 0 afterwards shows the clip was rewound,
        // even when "jump" was already the current clip.
        chaser->aniEnemy->GetState("jump")->SetTime(0.3f);
        chaser->CallAniNew("jump", StatusHero::jump, c.loop, c.speedMore, c.speedAdd, c.maxSpeed);
        AnimationState* s = chaser->aniEnemy->GetState("jump");
        EXPECT_FLOAT_EQ(s->speed(), c.speed);
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        EXPECT_EQ(s->EffectiveWrapMode(), c.loop ? WrapMode::Loop : WrapMode::Once);
        EXPECT_TRUE(Playing("jump"));
        EXPECT_EQ(chaser->mesRunAniNow, StatusHero::jump);
    }
}

TEST_F(Clips, MissingClipOrPlayerChangesNothing) {
    chaser->CallAniNew("dance", StatusHero::jump, true, 1.0f, 0.0f, -1.0f);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle);
    EXPECT_TRUE(Playing("idle"));
    chaser->CallAniMenu("dance", 1.0f);
    EXPECT_TRUE(Playing("idle"));
    // Done last, because Playing reads through aniEnemy.
    chaser->aniEnemy = nullptr;
    chaser->CallAniNew("run", StatusHero::run, true, 1.0f, 0.0f, -1.0f);
    chaser->CallAniMenu("run", 1.0f);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle);
}

TEST_F(Clips, MenuClipPlaysOnceAtTheGivenSpeed) {
    chaser->CallAniMenu("run", 1.0f);
    AnimationState* s = chaser->aniEnemy->GetState("run");
    EXPECT_TRUE(Playing("run"));
    EXPECT_FLOAT_EQ(s->speed(), 1.0f);
    EXPECT_EQ(s->EffectiveWrapMode(), WrapMode::Once);
    // 40 frames are 0.67 s, longer than the 0.5 s clip at speed 1.
    Frames(40);
    EXPECT_FALSE(chaser->aniEnemy->isPlaying()) << "nothing replays it in the menu";
}

TEST_F(Clips, RunSpeedFollowsTheGameUpToItsCap) {
    struct Case {
        float moreSpeedAni, speed;
    };
    // 0.75 + 0.6 = 1.35 is under the cap, while 0.75 + 2 = 2.75 is held at 1.75.
    for (const Case c : {Case{0.0f, 0.75f}, Case{0.6f, 1.35f}, Case{2.0f, 1.75f}}) {
        SCOPED_TRACE(c.moreSpeedAni);
        Modules::statusGame = StatusGame::play;
        Modules::moreSpeedAni = c.moreSpeedAni;
        chaser->ReStart(false);
        // Leaving the run and coming back makes the chaser start its run clip anew; each wait of
        // 20 frames lets the delayed status reach it.
        hero->statusHero = StatusHero::jump;
        Frames(20);
        hero->statusHero = StatusHero::run;
        Frames(20);
        ASSERT_TRUE(Playing("run"));
        EXPECT_FLOAT_EQ(chaser->aniEnemy->GetState("run")->speed(), c.speed);
    }
}

}  // namespace
}  // namespace kv::test
