/*
 * Checks that the chaser replays what the hero did a fixed number of physics steps earlier.
 * Positions and statuses are recorded while the run is in play, and the replayed point, less the
 * offset taken at ReStart, gives the chaser's lane while its depth stays its own. The tests place
 * the hero, restart the chaser, move the hero and then compare the chaser with the delayed value.
 */
#include "platform/anim/Animation.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/Modules.h"
#include "tests/chaser/ChaserFixture.h"

namespace kv::test {
namespace {

using Follow = ChaserFixture;

// ReStart takes the offset between hero and chaser from where they stand, so the hero must be
// placed before this call.
void StartPlay(EnemyController* chaser) {
    Modules::statusGame = StatusGame::play;
    chaser->ReStart(false);
}

TEST_F(Follow, FollowPointIsTheHeroPositionRecordedDelayStepsBefore) {
    for (const int delay : {10, 4, 1}) {
        SCOPED_TRACE(delay);
        // The path of the previous case is dropped first; otherwise the puppet would keep moving
        // the hero off the origin.
        heroPath = nullptr;
        PlaceHero({0, 0, 0});
        chaser->timeDelayFollow = delay;
        StartPlay(chaser);
        // Reset just before the new path is set, so the path starts with step 1.
        physicsSteps = 0;
        heroPath = [](int step) { return Vector3(0.1f * step, 0.05f * step, 0.0f); };
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            // The step appended last completes `delay` entries; the oldest of them is delay - 1 steps old.
            const int replayed = physicsSteps >= delay ? physicsSteps - delay + 1 : 0;
            // With a delay of 4, step 3 still gives the origin, step 4 replays step 1 (x 0.1) and
            // step 10 replays step 7 (x 0.7). A delay of 1 replays the current step.
            ASSERT_NEAR(chaser->pointNewEnemy.x, 0.1f * replayed, 1e-4f) << "step " << physicsSteps;
            ASSERT_NEAR(chaser->pointNewEnemy.y, 0.05f * replayed, 1e-4f) << "step " << physicsSteps;
            // The oldest entry leaves the queue as soon as it is full, so between frames it holds
            // at most delay - 1 entries.
            ASSERT_LT(chaser->stepHero.size(), static_cast<size_t>(delay));
        }
        // Makes sure the loop got past the filling phase, where the expected point is just the
        // origin.
        EXPECT_GT(physicsSteps, delay);
    }
}

TEST_F(Follow, ChaserTakesTheHerosLaneKeepingItsOffsetAndItsDepth) {
    struct Case {
        float heroStartX, heroNewX, chaserX;
    };
    // In the last case the hero starts at 2 and the chaser at 0, so the offset is 2 and a hero at
    // 7 puts the chaser at 5.
    for (const Case c : {Case{0.0f, -5.0f, -5.0f}, Case{0.0f, 5.0f, 5.0f}, Case{2.0f, 7.0f, 5.0f}}) {
        SCOPED_TRACE(c.heroNewX);
        PlaceHero({c.heroStartX, 0, 0});
        StartPlay(chaser);
        EXPECT_FLOAT_EQ(chaser->detalPoint.x, c.heroStartX - chaser->pointX);
        PlaceHero({c.heroNewX, 0, 0});
        Frames(3);
        EXPECT_NEAR(ChaserAt().x, chaser->pointX, 1e-4f) << "a few steps late, not at once";
        Frames(30);
        EXPECT_NEAR(ChaserAt().x, c.chaserX, 1e-3f);
        EXPECT_FLOAT_EQ(ChaserAt().z, chaser->pointZNear);
    }
}

TEST_F(Follow, ChaserJumpsWhenTheHeroDidAndHoldsAFall) {
    StartPlay(chaser);
    Frames(2);
    ASSERT_TRUE(Playing("run"));
    hero->statusHero = StatusHero::jump;
    Frames(2);
    EXPECT_TRUE(Playing("run")) << "the jump is replayed later";
    Frames(15);
    EXPECT_TRUE(Playing("jump"));
    // One second is more than the 0.5 s clip needs even at speed 0.75, where it lasts 0.67 s.
    Frames(60);
    EXPECT_TRUE(Playing("jump")) << "a jump longer than its clip starts the clip again";
    hero->statusHero = StatusHero::fall;
    Frames(60);
    EXPECT_EQ(chaser->mesRunAniNow, StatusHero::fall);
    EXPECT_FALSE(chaser->aniEnemy->isPlaying()) << "a fall plays once and holds its pose";
    hero->statusHero = StatusHero::run;
    Frames(20);
    ASSERT_TRUE(Playing("run"));
    EXPECT_EQ(chaser->aniEnemy->GetState("run")->EffectiveWrapMode(), WrapMode::Loop);
}

TEST_F(Follow, NothingIsRecordedOrMovedOutsideTheRunOrWhileTheClockStands) {
    struct Case {
        StatusGame status;
        float timeScale;
    };
    // Three cases stop the run by status with the clock running; the last keeps the status at play
    // and stops the clock.
    for (const Case c : {Case{StatusGame::menu, 1.0f}, Case{StatusGame::start, 1.0f}, Case{StatusGame::pause, 1.0f},
                         Case{StatusGame::play, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        PlaceHero({0, 0, 0});
        StartPlay(chaser);
        Modules::statusGame = c.status;
        // Both a change of distance and a moved hero are pending, so either kind of movement would
        // show up below.
        Modules::distanceEnemy = 2;
        Time::timeScale = c.timeScale;
        PlaceHero({-5, 2, 0});
        const Vector3 before = ChaserAt();
        Frames(40);
        EXPECT_TRUE(chaser->stepHero.empty());
        EXPECT_EQ(ChaserAt(), before);
        EXPECT_FALSE(chaser->mesMoveNearFar);
        // Both values are global, and the next case's ReStart would place the chaser far if the
        // distance stayed at 2.
        Time::timeScale = 1.0f;
        Modules::distanceEnemy = 1;
    }
}

}  // namespace
}  // namespace kv::test
