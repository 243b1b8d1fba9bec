// The hero's power-up timing rules on their own, then the balloon ride held by a paused game.
#include "run/PowerUpTimers.h"

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

using I = TypeItems;

std::vector<I> Ended(I taken) {
    const auto span = PowerUpTimers::EndedBy(taken);
    return {span.begin(), span.end()};
}

TEST(PowerUpTimerRules, ANewPowerUpEndsTheTimersItDoesNotStackWith) {
    struct Case {
        I taken;
        std::vector<I> ended;
    };
    const Case cases[] = {
        {I::jetpack, {I::hoverbike}},
        {I::hoverbike, {I::jetpack}},
        {I::trampoline, {I::jetpack, I::hoverbike}},
        {I::balloon, {I::jetpack, I::hoverbike}},
        {I::roadBonus, {I::hoverboard, I::sneaker, I::magnet, I::xpoint, I::jetpack, I::hoverbike}},
        // These stack with everything; taking one again restarts its own timer elsewhere.
        {I::magnet, {}},
        {I::sneaker, {}},
        {I::xpoint, {}},
        {I::hoverboard, {}},
        {I::coin, {}},
        {I::boxBonus, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ended(c.taken), c.ended) << static_cast<int>(c.taken);
}

TEST(PowerUpTimerRules, NoPowerUpEndsItsOwnTimer) {
    for (int i = 0; i <= static_cast<int>(I::endTunner); ++i) {
        const auto ended = Ended(static_cast<I>(i));
        EXPECT_EQ(std::count(ended.begin(), ended.end(), static_cast<I>(i)), 0) << i;
    }
}

TEST(PowerUpTimerRules, FlightsRunDownWhileTheRestPause) {
    struct Case {
        I item;
        bool playing, flight, counts;
    };
    const Case cases[] = {
        {I::magnet, true, false, true},     {I::magnet, true, true, false},     {I::magnet, false, false, false},
        {I::sneaker, true, true, false},    {I::hoverboard, false, true, false}, {I::xpoint, true, false, true},
        {I::jetpack, false, false, true},   {I::jetpack, true, true, true},      {I::hoverbike, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerUpTimers::Counts(c.item, c.playing, c.flight), c.counts)
            << static_cast<int>(c.item) << " playing " << c.playing << " flight " << c.flight;
    EXPECT_TRUE(PowerUpTimers::KeepsHeroUp(I::jetpack));
    EXPECT_TRUE(PowerUpTimers::KeepsHeroUp(I::hoverbike));
    EXPECT_FALSE(PowerUpTimers::KeepsHeroUp(I::trampoline)) << "the trampoline has its own hold at the top";
    EXPECT_FALSE(PowerUpTimers::KeepsHeroUp(I::magnet));
}

// A hold counts this frame's time until it reached its limit, then stays over without counting on;
// a frame of no time (a paused game) holds it where it is.
TEST(PowerUpTimerRules, AHoldExpiresAfterItsTimeAndPausesWithTheGame) {
    float elapsed = 0.0f;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(PowerUpTimers::Hold(elapsed, 1.0f, 0.25f)) << i;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(PowerUpTimers::Hold(elapsed, 2.0f, 0.0f)) << "paused";
    EXPECT_FLOAT_EQ(elapsed, 1.0f);
    EXPECT_TRUE(PowerUpTimers::Hold(elapsed, 1.0f, 0.25f));
    EXPECT_TRUE(PowerUpTimers::Hold(elapsed, 1.0f, 0.25f));
    EXPECT_FLOAT_EQ(elapsed, 1.0f) << "an expired hold counts no more";
}

// The top of a jump stacks the power-up's hold before the normal one.
TEST(PowerUpTimerRules, HoldsAtTheTopStack) {
    struct Case {
        bool trampoline, sneakers;
        PowerUpTimers::TopHold kind;
        int frames;  // frames of 0.25 s until the hold is over, counting the last
        float trampolineElapsed, sneakersElapsed, normalElapsed;
    };
    using H = PowerUpTimers::TopHold;
    const Case cases[] = {
        {false, false, H::normal, 2, 0.0f, 0.0f, 0.25f},
        {false, true, H::sneakers, 3, 0.0f, 0.25f, 0.25f},
        {true, false, H::trampoline, 4, 0.5f, 0.0f, 0.25f},
        {true, true, H::trampoline, 4, 0.5f, 0.0f, 0.25f},  // the trampoline wins over the sneakers
    };
    for (const Case& c : cases) {
        const H kind = PowerUpTimers::TopHoldFor(c.trampoline, c.sneakers);
        EXPECT_EQ(kind, c.kind);
        float trampoline = 0.0f, sneakers = 0.0f, normal = 0.0f;
        int frames = 0;
        bool over = false;
        while (!over && frames < 100) {
            ++frames;
            over = PowerUpTimers::HoldAtTop(kind, {&trampoline, 0.5f}, {&sneakers, 0.25f}, {&normal, 0.25f}, 0.25f);
            if (!over && kind != H::normal && frames == 1) {
                EXPECT_EQ(normal, 0.0f) << "the normal hold waits";
            }
        }
        EXPECT_EQ(frames, c.frames) << static_cast<int>(kind);
        EXPECT_FLOAT_EQ(trampoline, c.trampolineElapsed);
        EXPECT_FLOAT_EQ(sneakers, c.sneakersElapsed);
        EXPECT_FLOAT_EQ(normal, c.normalElapsed);
    }
}

TEST(PowerUpTimerRules, TheBalloonRideEndsAfterItsTimeAtHeight) {
    float ridden = 0.0f;
    EXPECT_FALSE(PowerUpTimers::RideOver(ridden, 1.0f, 0.0f)) << "paused";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PowerUpTimers::RideOver(ridden, 1.0f, 0.25f)) << i;
    EXPECT_TRUE(PowerUpTimers::RideOver(ridden, 1.0f, 0.25f));
}

using PowerUpTimersInRun = CollideFixture;

// A paused game (time scale 0) holds the hero up with the balloon; play on and the ride ends.
TEST_F(PowerUpTimersInRun, APausedGameHoldsTheBalloonRide) {
    AddPickup(TypeItems::balloon, {0, 1, 3});
    RunUntil([&] { return hero->isFlying; }, 600);
    ASSERT_TRUE(hero->isFlying);
    Time::timeScale = 0.0f;
    Frames(600);
    EXPECT_TRUE(hero->mesFlyBalloon) << "ten seconds of pause are not ride time";
    EXPECT_NEAR(Y(), hero->balloonHeight, 0.05f);
    Time::timeScale = 1.0f;
    const int frames = RunUntil([&] { return !hero->mesFlyBalloon; }, 120);
    EXPECT_GT(frames, 0);
    EXPECT_NEAR(frames * kFrame, hero->timeFlying, 0.1f) << "the ride's time runs from where it was";
}

}  // namespace
}  // namespace kv::test
