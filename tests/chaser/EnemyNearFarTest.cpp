/*
 * Checks the chaser's depth and visibility as Modules::distanceEnemy changes: 2 is far and hidden,
 * 1 and 0 are near and shown. SetNearFarPoint places it at once, whereas a change of distance
 * during play makes it glide between the two depths with mesMoveNearFar set until it arrives. The
 * later tests cover the arrest at game over, where overGame marks that the end clip has been
 * started, and the restart that clears this state.
 */
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/Transform.h"
#include "state/Modules.h"
#include "tests/chaser/ChaserFixture.h"

namespace kv::test {
namespace {

using NearFar = ChaserFixture;

TEST_F(NearFar, PlacingTakesTheDepthOfTheDistanceAndShowsOnlyWhenNear) {
    struct Case {
        int distance;
        bool newPointX;
        float x, z;
        bool shown;
    };
    // Distances 0 and 1 give depth -3 and distance 2 gives -18. With newPointX the chaser goes to
    // pointX, here 0; without it the x of 4 is kept. The height of 2.5 comes from the hero in
    // every case.
    for (const Case c : {Case{1, true, 0.0f, -3.0f, true}, Case{2, true, 0.0f, -18.0f, false},
                         Case{0, false, 4.0f, -3.0f, true}, Case{2, false, 4.0f, -18.0f, false}}) {
        SCOPED_TRACE(c.distance);
        chaser->transform()->SetPosition({4.0f, 1.0f, -9.0f});
        PlaceHero({0, 2.5f, 0});
        Modules::distanceEnemy = c.distance;
        chaser->SetNearFarPoint(c.newPointX);
        EXPECT_EQ(ChaserAt(), Vector3(c.x, 2.5f, c.z));
        // The follow target moves along with the chaser, so no older target is left to pull it
        // away.
        EXPECT_EQ(chaser->pointNewEnemy, ChaserAt());
        EXPECT_EQ(Shown(), c.shown);
    }
}

// 15 units at 0.78 x 15 units a second.
constexpr int kApproachFrames = 77;

TEST_F(NearFar, CleanRunningDropsTheChaserBackAndHidesItThere) {
    Modules::statusGame = StatusGame::play;
    chaser->ReStart(false);
    ASSERT_TRUE(Shown());
    ASSERT_FLOAT_EQ(ChaserAt().z, -3.0f);
    // The hero's controller is disabled in this fixture, so the test starts by hand the timer that
    // sends the chaser back.
    hero->Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    // Stops two frames short of the timer; the three frames after the check carry the run past it.
    Frames(60 * Modules::timeFarEnemy - 2);
    EXPECT_FLOAT_EQ(ChaserAt().z, -3.0f) << "still near just before the hero's timer";
    Frames(3);
    ASSERT_EQ(Modules::distanceEnemy, 2);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    float lastZ = ChaserAt().z;
    int frames = 0;
    // The limit ends the loop if the chaser never arrives, and the frame count below then fails.
    while (chaser->mesMoveNearFar && frames < 200) {
        EXPECT_TRUE(Shown()) << "visible while it drops back";
        Frames(1);
        ++frames;
        EXPECT_LE(ChaserAt().z, lastZ);
        lastZ = ChaserAt().z;
    }
    // 15 / 11.7 = 1.28 s, which is 76.9 frames at 60 a second; two frames either way allow for the
    // step on which the move starts and ends.
    EXPECT_NEAR(frames, kApproachFrames, 2);
    EXPECT_FLOAT_EQ(ChaserAt().z, -18.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(NearFar, AStumbleBringsTheChaserInSightAtOnce) {
    Modules::statusGame = StatusGame::play;
    // Set before ReStart, so the chaser is placed far and hidden instead of gliding there.
    Modules::distanceEnemy = 2;
    chaser->ReStart(false);
    Frames(2);
    ASSERT_FALSE(Shown());
    ASSERT_FLOAT_EQ(ChaserAt().z, -18.0f);
    Modules::distanceEnemy = 1;
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_GT(ChaserAt().z, -18.0f);
    const int frames = RunUntil([&] { return !chaser->mesMoveNearFar; });
    // One frame of the approach has already run above, hence one less.
    EXPECT_NEAR(frames, kApproachFrames - 1, 2);
    EXPECT_FLOAT_EQ(ChaserAt().z, -3.0f);
    EXPECT_TRUE(Shown());
}

TEST_F(NearFar, DuringTheBonusRoadTheChaserCannotBeShown) {
    Modules::statusGame = StatusGame::play;
    Modules::distanceEnemy = 2;
    chaser->ReStart(false);
    // The flag is set before the distance changes, so no near placement happens without it.
    Modules::useBonus = true;
    Modules::distanceEnemy = 1;
    chaser->SetNearFarPoint(false);
    EXPECT_FALSE(Shown()) << "placing near";
    RunUntil([&] { return !chaser->mesMoveNearFar; });
    EXPECT_FLOAT_EQ(ChaserAt().z, -3.0f);
    EXPECT_FALSE(Shown()) << "approaching near";
    chaser->ShowMesh();
    EXPECT_FALSE(Shown());
    Modules::useBonus = false;
    // The same call that was refused above now works, because ShowMesh looks at the flag each time
    // it is called.
    chaser->ShowMesh();
    EXPECT_TRUE(Shown()) << "the road is over";
    chaser->HideMesh();
    EXPECT_FALSE(Shown());
}

// The hero's side of two quick stumbles from far: 2 -> 1 brings the chaser in, 1 -> 0 is the
// catch, where the hero crashes with fallC and places the chaser near.
TEST_F(NearFar, TwoQuickStumblesEndInTheArrest) {
    struct Case {
        StatusHero heroState;
        const char* clip;
    };
    // The hero's crash state selects the end clip: fallC gives "attack", while fallA and fallB
    // give "stan".
    for (const Case c : {Case{StatusHero::fallC, "attack"}, Case{StatusHero::fallB, "stan"},
                         Case{StatusHero::fallA, "stan"}}) {
        SCOPED_TRACE(c.clip);
        PlaceHero({0, 0, 0});
        // The previous case left the hero in a crash state and the game over, so both are put back
        // before the restart.
        hero->statusHero = StatusHero::run;
        Modules::statusGame = StatusGame::play;
        Modules::distanceEnemy = 2;
        chaser->ReStart(false);
        Frames(10);
        Modules::distanceEnemy = 1;
        Frames(30);
        ASSERT_TRUE(Shown());
        Modules::distanceEnemy = 0;
        Modules::statusGame = StatusGame::over;
        hero->statusHero = c.heroState;
        // The lane he came from (-5) and the place where he lies (-3) differ on purpose: the
        // expected x below is measured from the lane, not from his body.
        hero->oldPointBefore = {-5.0f, 0.0f, 0.0f};
        PlaceHero({-3.0f, 0.5f, 0.0f});
        chaser->SetNearFarPoint(false);
        Frames(1);
        EXPECT_TRUE(chaser->mesMoveNearFar) << "the chaser runs up to the fallen hero";
        EXPECT_TRUE(chaser->overGame);
        EXPECT_TRUE(Playing(c.clip));
        EXPECT_EQ(chaser->aniEnemy->GetState(c.clip)->EffectiveWrapMode(), WrapMode::Once);
        // One second covers both the run up to the hero and the end clip.
        Frames(60);
        EXPECT_FALSE(chaser->mesMoveNearFar);
        EXPECT_TRUE(Shown()) << "it stays in view beside him";
        EXPECT_NEAR(ChaserAt().z, chaser->crashBehindZ, 1e-3f) << "level with the hero";
        EXPECT_NEAR(ChaserAt().x, -5.0f + chaser->crashSideX, 1e-3f)
            << "beside the hero's lane, towards the middle, never right behind him";
        EXPECT_FALSE(chaser->aniEnemy->isPlaying()) << "the end clip plays once and is not replaced";
    }
}

// Game over alone does not start the end clip; the hero must also have reached one of his crash
// states, which may come some frames later.
TEST_F(NearFar, EndClipWaitsForTheHerosCrashState) {
    Modules::statusGame = StatusGame::play;
    chaser->ReStart(false);
    Modules::statusGame = StatusGame::over;
    Frames(5);
    EXPECT_FALSE(chaser->overGame);
    hero->statusHero = StatusHero::fallB;
    Frames(1);
    EXPECT_TRUE(chaser->overGame);
    EXPECT_TRUE(Playing("stan"));
}

TEST_F(NearFar, ReStartAfterAContinueClearsTheRunAndRunsFromFar) {
    Modules::statusGame = StatusGame::play;
    chaser->ReStart(false);
    // Puts the hero off the middle, so the offset taken at the restart is not zero.
    PlaceHero({5, 0, 0});
    Frames(30);
    Modules::statusGame = StatusGame::over;
    hero->statusHero = StatusHero::fallC;
    Frames(2);
    // Makes sure there is something to clear: the end flag is set and the queue holds recorded
    // steps.
    ASSERT_TRUE(chaser->overGame);
    ASSERT_FALSE(chaser->stepHero.empty());

    Modules::statusGame = StatusGame::play;
    Modules::distanceEnemy = 2;
    Modules::moreSpeedAni = 0.5f;
    hero->statusHero = StatusHero::run;
    chaser->ReStart(false);
    EXPECT_FALSE(chaser->overGame);
    EXPECT_TRUE(chaser->stepHero.empty());
    EXPECT_TRUE(chaser->aniHero.empty());
    EXPECT_EQ(ChaserAt(), Vector3(chaser->pointX, 0.0f, -18.0f));
    EXPECT_FALSE(Shown());
    // The offset is hero minus chaser: (5, 0, 0) - (0, 0, -18) = (5, 0, 18).
    EXPECT_EQ(chaser->detalPoint, Vector3(5.0f, 0.0f, 18.0f));
    EXPECT_TRUE(Playing("run"));
    EXPECT_FLOAT_EQ(chaser->aniEnemy->GetState("run")->speed(), 0.75f + 0.5f);
    // The hero stays at 5, and 5 less the offset of 5 keeps the chaser at 0. An offset from before
    // the restart would move it sideways.
    Frames(30);
    EXPECT_NEAR(ChaserAt().x, chaser->pointX, 1e-4f) << "the offset taken at restart holds";
}

TEST_F(NearFar, FirstStartPlacesWithoutStartingTheRun) {
    Modules::statusGame = StatusGame::play;
    // With true the chaser is only placed; the idle from its creation goes on until a later start.
    chaser->ReStart(true);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_FLOAT_EQ(ChaserAt().z, -3.0f);
}

}  // namespace
}  // namespace kv::test
