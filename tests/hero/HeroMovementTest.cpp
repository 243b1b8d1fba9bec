/*
 * Drives the hero over a flat floor and checks its lanes, jumps, rolls, bounces, clips and timers
 * through its public state. Most tests give a command, check the flags that change at once, then
 * step frames until a flag reports the end of the motion and check where the hero came to rest. A
 * swipe that has to wait is kept in `addMoreMove` as 1 for left, 2 for right, 3 for up and 4 for
 * down, with 0 for none.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "run/GroundHooks.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

using Movement = HeroFixture;

TEST_F(Movement, SwipesReachTheNextLaneAndSnapToIt) {
    struct Case {
        bool left;
        float x;
        int lane;
        TypeAniRun clip;
    };
    for (const Case c : {Case{true, -5.0f, -1, TypeAniRun::moveNormalLeft}, Case{false, 5.0f, 1, TypeAniRun::moveNormalRight}}) {
        // The first case ends on lane -1, so the restart is what brings the hero back to lane 0
        // for the second.
        hero->ReStart();
        Frames(2);
        c.left ? hero->MoveLeft(true) : hero->MoveRight(true);
        EXPECT_EQ(hero->mesAniRunNow, c.clip);
        EXPECT_EQ(hero->numberLaneNew, c.lane);
        EXPECT_EQ(hero->numberLaneOld, 0) << "the old lane holds until arrival";
        const int frames = RunUntil([&] { return hero->doneMoveLeftRight; });
        // More than five frames rules out a hero that is simply put on the new lane.
        EXPECT_GT(frames, 5) << "the change takes time";
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(hero->numberLaneOld, c.lane);
        EXPECT_FLOAT_EQ(hero->oldPointBefore.x, c.x);
        EXPECT_EQ(hero->transform()->position().z, 0.0f);
    }
}

// The left swipe aims at lane -1 and the right swipe is stored as 2. On arrival the stored swipe
// counts from the lane just reached, so the new target is -1 + 1 = 0.
TEST_F(Movement, SecondSwipeDuringAChangeIsQueuedAndReplayed) {
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveRight(true);
    EXPECT_EQ(hero->addMoreMove, 2);
    EXPECT_EQ(hero->numberLaneNew, -1) << "the change under way goes on";
    // Waits on the old lane instead of `doneMoveLeftRight`, because the replay starts the next
    // change on arrival and the first one would not be seen as done.
    RunUntil([&] { return hero->numberLaneOld == -1; });
    EXPECT_EQ(hero->numberLaneNew, 0) << "arrival replays the queued swipe at once";
    EXPECT_EQ(hero->addMoreMove, 0);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(hero->numberLaneOld, 0);
}

TEST_F(Movement, SwipeWithoutQueueFlagIsDroppedDuringAChange) {
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveRight(false);
    EXPECT_EQ(hero->addMoreMove, 0);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    // Half a second more gives a swipe that was kept by mistake time to show.
    Frames(30);
    EXPECT_NEAR(X(), -5.0f, 1e-3f);
}

// From lane -1 a further left swipe aims at lane -2, which is x = -10. The same swipe is tried
// first with the tutorial on, where it must not start a move.
TEST_F(Movement, EdgeLaneSwipeLeavesTheLanesExceptInTheTutorial) {
    hero->MoveLeft(true);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    Modules::gameGuide = "YES";
    hero->MoveLeft(true);
    EXPECT_FALSE(hero->mesStartMove) << "the tutorial keeps the hero on the lanes";
    Modules::gameGuide = "NO";
    hero->MoveLeft(true);
    EXPECT_EQ(hero->numberLaneNew, -2);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(X(), -10.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "x = -10 is still on the track";
}

// A left swipe made while standing on lane -1 goes on to lane -2, but one queued on the way there
// is dropped on arrival, so the hero stays at x = -5.
TEST_F(Movement, QueuedSideSwipeNeverLeavesTheLanes) {
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveLeft(true);
    EXPECT_EQ(hero->addMoreMove, 1);
    RunUntil([&] { return hero->doneMoveLeftRight; });
    Frames(30);
    EXPECT_NEAR(X(), -5.0f, 1e-3f);
    EXPECT_EQ(hero->numberLaneOld, -1);
}

TEST_F(Movement, JumpRisesByItsHeightHoldsAndLandsRunning) {
    const float startY = Y();
    hero->MoveUp(true);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, startY + hero->jumpNormalHeight);
    // Gravity is off during the rise, so the height comes from the jump's own speed, and it must
    // be back on after the landing.
    EXPECT_FALSE(hero->GetComponent<Rigidbody>()->useGravity());
    float top = startY;
    bool fell = false;
    // `fell` remembers that the fall has begun, so the wait cannot end before the hero has come
    // down. The highest point is recorded on the way.
    const int frames = RunUntil([&] {
        top = std::max(top, Y());
        fell = fell || hero->checkFalling;
        return fell && hero->statusHero == StatusHero::run && !hero->checkFalling;
    });
    // RunUntil gives -1 on a timeout and 0 if the condition held from the start, and both are
    // failures here.
    ASSERT_GT(frames, 0) << "the hero lands";
    EXPECT_NEAR(top, startY + hero->jumpNormalHeight, 0.05f);
    Frames(30);  // the fast landing sinks in a little before the floor pushes back
    EXPECT_NEAR(Y(), startY, 0.05f);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_TRUE(hero->GetComponent<Rigidbody>()->useGravity());
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_TRUE(Playing("run"));
}

// The rise speed is divided by `timeBeginJump`, which settles at 1.5, and 1 / 1.5 is two thirds. A
// speed of 8 would then give 8 / 1.5 / 60, about 0.089 units a frame.
TEST_F(Movement, RiseSlowsToTwoThirdsAndHoldsAtTheTop) {
    hero->jumpNormalHeight = 40.0f;  // long enough to see the divisor settle
    hero->MoveUp(true);
    Frames(60);
    EXPECT_FLOAT_EQ(hero->timeBeginJump, 1.5f);
    const float before = Y();
    Frames(1);
    EXPECT_NEAR(Y() - before, hero->speedJump / 1.5f * kFrame, 1e-3f);

    hero->jumpNormalHeight = 2.0f;
    hero->ReStart();
    Frames(10);
    hero->MoveUp(true);
    // The hold at the top begins when its counter leaves zero and ends when the jump flag drops.
    // Both are seen only at whole frames, hence the tolerance of 2.5 frames.
    RunUntil([&] { return hero->countTimeFallNormal > 0.0f; });
    const int held = RunUntil([&] { return !hero->mesStartJump; });
    EXPECT_NEAR(held * kFrame, hero->timeFallNormal, 2.5f * kFrame);
}

TEST_F(Movement, SwipeUpInTheAirIsQueuedAndReplayedAfterLanding) {
    hero->MoveUp(true);
    Frames(5);
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    // The fall must be seen to start before its end is awaited. During the rise `checkFalling` is
    // still false, and the second wait would return 0 at once.
    RunUntil([&] { return hero->checkFalling; });
    const int frames = RunUntil([&] { return !hero->checkFalling; });
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(hero->mesStartJump) << "the landing jumps again";
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_EQ(hero->addMoreMove, 0);
}

// Scale and centre are halved together so that the volume keeps its bottom on the floor: a capsule
// from 0 to 2 becomes one from 0 to 1. The width stays as it was.
TEST_F(Movement, RollHalvesTheVolumeUntilItsClipEnds) {
    Transform* volume = ColliderObject()->transform();
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
    EXPECT_FLOAT_EQ(volume->localScale().y, 0.5f * hero->originScaleY);
    EXPECT_FLOAT_EQ(volume->localPosition().y, 0.5f * hero->originPointY);
    EXPECT_FLOAT_EQ(volume->localScale().x, hero->originScaleX);
    const int frames = RunUntil([&] { return !hero->isDown; });
    // The clip runs 1.5 s at three times its speed.
    EXPECT_NEAR(frames * kFrame, 0.5f, 3 * kFrame);
    EXPECT_FLOAT_EQ(volume->localScale().y, hero->originScaleY);
    EXPECT_FLOAT_EQ(volume->localPosition().y, hero->originPointY);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// A roll in the air ends the jump at once and sets a downward speed that grows with the game
// speed. No frame runs between the roll and the check, so gravity has not changed the value yet.
TEST_F(Movement, RollInTheAirCutsTheRiseAndSlamsDown) {
    hero->MoveUp(true);
    Frames(10);
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_NEAR(hero->GetComponent<Rigidbody>()->velocity().y, -20.0f * Modules::speedGame * hero->numSpeedAct, 1e-3f);
    hero->MoveDown(true);
    EXPECT_EQ(hero->addMoreMove, 4) << "a second roll waits";
}

// The roll ends inside the MoveRight call itself, so the full volume is back before the next
// frame.
TEST_F(Movement, LaneChangeEndsARoll) {
    hero->MoveDown(true);
    Frames(3);
    hero->MoveRight(true);
    EXPECT_FALSE(hero->isDown);
    EXPECT_FLOAT_EQ(ColliderObject()->transform()->localScale().y, hero->originScaleY);
}

TEST_F(Movement, BounceBackReturnsToTheLaneLeftAndLooksAround) {
    hero->MoveRight(true);
    Frames(6);
    // The hero must have left lane 0 by a clear distance, or there would be nothing to bounce back
    // from.
    ASSERT_GT(X(), 0.5f);
    hero->HandleBackHero(1.0f);
    EXPECT_TRUE(hero->mesStartBack);
    EXPECT_FALSE(hero->mesStartMove) << "the change is abandoned";
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->sightCheckBack, -1);
    hero->MoveLeft(true);
    // The left swipe is stored as 1 and outlasts both the bounce and the look-around. It then
    // counts from lane 0, which gives lane -1.
    EXPECT_EQ(hero->addMoreMove, 1) << "swipes wait for the bounce to end";
    RunUntil([&] { return hero->doneBackHero; });
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Either side is accepted, since the test does not fix which way the hero looks.
    EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::seeSideLeft || hero->mesAniRunNow == TypeAniRun::seeSideRight);
    RunUntil([&] { return hero->mesStartMove; });
    EXPECT_EQ(hero->numberLaneNew, -1) << "the queued swipe runs once the look-around ends";
}

// The limit itself is still on the track: x = 10.0 goes on, while 10.2 on either side ends the
// run, and so does a fall to y = -50.5.
TEST_F(Movement, LeavingTheTrackEndsTheRunThroughGameOver) {
    struct Case {
        Vector3 point;
        bool ends;
    };
    for (const Case c : {Case{{10.0f, 0.05f, 0}, false}, Case{{10.2f, 0.05f, 0}, true}, Case{{-10.2f, 0.05f, 0}, true},
                         Case{{0, -50.5f, 0}, true}}) {
        // A case that ends the run leaves its status and score behind, so these are set again for
        // each row. Booking adds the run's 12 coins to a total of 0.
        Modules::statusGame = StatusGame::play;
        Modules::showScorePlay = false;
        Modules::totalCoin = 0;
        Modules::coinPlayer = 12;
        hero->ReStart();
        // Without gravity and speed the hero stays at the chosen point for the one frame that
        // checks it. The position is set after ReStart so that the restart cannot replace it.
        hero->GetComponent<Rigidbody>()->SetUseGravity(false);
        hero->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
        hero->transform()->SetPosition(c.point);
        Frames(1);
        EXPECT_EQ(Modules::statusGame == StatusGame::over, c.ends) << c.point.x << "," << c.point.y;
        EXPECT_EQ(Modules::showScorePlay, c.ends) << "game over books the run";
        EXPECT_EQ(Modules::totalCoin, c.ends ? 12 : 0);
    }
}

TEST_F(Movement, AnimationSpeedFollowsFactorsAndCap) {
    struct Case {
        float speedMore, speedAdd, maxSpeed, expected;
    };
    AnimationState* state = hero->aniHero->GetState("left");
    for (const Case c : {Case{0.75f, 0, -1, 2.25f}, Case{2.0f, 0.5f, -1, 6.5f}, Case{1.0f, 0, 1.75f, 1.75f}, Case{0.5f, 0, 1.75f, 1.5f}}) {
        hero->CallAniNew("left", TypeAniRun::moveNormalLeft, false, c.speedMore, c.speedAdd, c.maxSpeed);
        EXPECT_FLOAT_EQ(state->speed(), c.expected);
        EXPECT_EQ(state->wrapMode(), WrapMode::Once);
    }
    hero->CallAniNew("missing", TypeAniRun::dieFront, false, 1, 0, -1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft) << "a missing clip leaves the marker";
}

TEST_F(Movement, MenuModeOnlyPlaysMenuClips) {
    hero->SetupShowMenu(1);
    Frames(1);
    EXPECT_EQ(hero->GetComponent<Rigidbody>(), nullptr);
    const float x = X();
    hero->MoveLeft(true);
    hero->MoveUp(true);
    hero->ReStart();
    Frames(20);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_EQ(hero->addMoreMove, 0);
    // The result is the time the clip takes to play: 2 s at half speed is 4 s. A clip that does
    // not exist gives 0.
    EXPECT_FLOAT_EQ(hero->CallAniMenu("idle", 0.5f, true), 4.0f);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_FLOAT_EQ(hero->CallAniMenu("missing", 1.0f, true), 0.0f);
}

TEST_F(Movement, RestartSchedulesTheChaserStepAndCeilingCheck) {
    EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
    EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));
    Modules::distanceEnemy = 1;
    // The delay in seconds times 60 is its length in frames, and two more allow for rounding.
    Frames(static_cast<int>(Modules::timeFarEnemy * 60) + 2);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    hero->UpdateFarEnemy();
    EXPECT_EQ(Modules::distanceEnemy, 2) << "capped at the far step";
}

// The roof spans y = 7.5 to 8.5 above the hero. A barrier must switch the flag off, and under a
// roof on the default layer it must stay off, where open sky would have switched it on.
TEST_F(Movement, CeilingCheckAllowsTheHoverbikeOnlyUnderOpenSky) {
    struct Case {
        int layer;  // -1: no ceiling
        bool before, after;
    };
    for (const Case c : {Case{-1, false, true}, Case{Layers::Barrier, true, false}, Case{Layers::Default, false, false}}) {
        GameObject* roof = nullptr;
        if (c.layer >= 0) {
            roof = GameObject::Create("Roof");
            roof->SetLayer(c.layer);
            roof->transform()->SetPosition({0, 8, 0});
            roof->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
        }
        Modules::allowUseHoverbike = c.before;
        hero->CheckCeintBlock();
        EXPECT_EQ(Modules::allowUseHoverbike, c.after) << c.layer;
        // Removed at once, so that one case's roof does not hang over the next.
        if (roof) DestroyImmediate(roof);
    }
}

// Gives a test barrier the hook that the ground search asks whether the barrier stays. It says no
// until a test sets the field.
class FakeBarrier final : public Component, public BarrierGroundHook {
    KV_COMPONENT(FakeBarrier)
public:
    bool neverDestroy = false;
    bool NeverDestroy() const override { return neverDestroy; }
};

TEST_F(Movement, GroundNearSeesThroughVanishingBarriers) {
    // A kinematic body is not pulled down by gravity, so the hero stays at y = 20 above the boxes.
    hero->GetComponent<Rigidbody>()->SetKinematic(true);
    hero->transform()->SetPosition({0, 20, 0});
    // Takes the height of the top face, which is what GetGroundNear reports. The box is 1 high, so
    // its centre lies 0.5 lower.
    auto box = [](const char* name, int layer, float top) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
        return go;
    };
    box("Platform", Layers::Terrain, 4.0f);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 4.0f);
    GameObject* barrier = box("Barrier", Layers::Barrier, 8.0f);
    auto* info = barrier->AddComponent<FakeBarrier>();
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 4.0f);
    info->neverDestroy = true;
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 8.0f);
    // The tops run from 19 down to 11.5 with gaps of 0.5 between the boxes. Each ray gets past one
    // of them, so the search gives up before it reaches the lasting barrier at 8.
    for (int i = 0; i < 6; ++i) box("Stack", Layers::Barrier, 19.0f - static_cast<float>(i) * 1.5f);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0.0f) << "six rays find no ground";
}

TEST_F(Movement, OnlineStopLeavesTheHeroIdle) {
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    EXPECT_FLOAT_EQ(hero->aniHero->GetState("idle")->speed(), 1.0f) << "capped at 1";
    // With no name given, this asks about every scheduled call, including the two that a restart
    // sets up.
    EXPECT_FALSE(hero->IsInvoking());
    hero->MoveLeft(true);
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// No frame runs between the swipes, so the dump shows a change just begun, with the old lane still
// 0, and the right swipe queued as 2. Enum values are written as their names.
TEST_F(Movement, DumpCarriesPositionAndMotionFlags) {
    hero->MoveLeft(true);
    hero->MoveRight(true);
    const nlohmann::json dump = hero->DumpHero();
    EXPECT_EQ(dump["statusHero"], "run");
    EXPECT_EQ(dump["numberLaneOld"], 0);
    EXPECT_EQ(dump["numberLaneNew"], -1);
    EXPECT_EQ(dump["addMoreMove"], 2);
    EXPECT_EQ(dump["isDown"], false);
    EXPECT_EQ(dump["checkFalling"], false);
    EXPECT_EQ(dump["mesAniRunNow"], "moveNormalLeft");
    EXPECT_EQ(dump["typeAniRun"], "runNormal");
    // Asserted so that a wrong size stops the test before the elements are read.
    ASSERT_EQ(dump["position"].size(), 3u);
    EXPECT_FLOAT_EQ(dump["position"][0].get<float>(), X());
}

}  // namespace
}  // namespace kv::test
