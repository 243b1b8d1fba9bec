// The power-up timers on the run screen: physics steps, pauses, closing, the stacks.
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

using Timers = CollideFixture;

TEST_F(Timers, CountPhysicsStepsAndDrainTheBar) {
    // Both entries get 2 s, so the 1 s run below ends at half time whichever of them applies, and
    // the bar must stand near 0.5.
    Modules::timeUseMagnet = {2.0f, 2.0f};
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    PanelShowUseItem* timer = Timer(TypeItems::magnet);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->totalTime, Modules::SecondsToTimePerFrame(2));
    // The cast may drop a step when the division lands just under a whole number; the tolerance of
    // 1 below covers that.
    const int steps = static_cast<int>(1.0f / Time::fixedDeltaTime);
    Seconds(1.0f);
    EXPECT_NEAR(timer->runTimeCool, steps, 1);
    EXPECT_NEAR(timer->imgProgressBar->fillAmount, 0.5f, 0.02f);
}

TEST_F(Timers, NonFlightTimersPauseDuringFlightsAndOutsidePlayFlightTimersDoNot) {
    hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
    hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    PanelShowUseItem* shoes = Timer(TypeItems::sneaker);
    PanelShowUseItem* jetpack = Timer(TypeItems::jetpack);
    ASSERT_TRUE(shoes && jetpack);
    // The jetpack's count need only pass 20, which leaves room for frames and physics steps not
    // matching one to one.
    Frames(30);
    EXPECT_EQ(shoes->runTimeCool, 0) << "the flight holds the sneakers' time";
    EXPECT_GT(jetpack->runTimeCool, 20);
    hero->RemoveRocketItem(false);
    // The flight item is gone by now, so what holds the sneakers at 0 in the next 30 frames is the
    // game state alone. Only the return to play lets them count.
    Modules::statusGame = StatusGame::flyScene;
    const int before = jetpack->runTimeCool;
    Frames(30);
    EXPECT_EQ(shoes->runTimeCool, 0) << "and so does any state but play";
    EXPECT_GT(jetpack->runTimeCool, before);
    Modules::statusGame = StatusGame::play;
    Frames(30);
    EXPECT_GT(shoes->runTimeCool, 20);
}

// Slots 0 and 2 belong to one stack and slot 1 to the other. When the sneakers in slot 0 end, the
// timer above them drops from 2 to 0, while the magnet in slot 1 must not move.
TEST_F(Timers, EndingTimerEndsItsPowerUpAndTheStackClosesUp) {
    // Shortens the sneakers' time only, so that they run out while the other two timers are still
    // there to be checked.
    Modules::timeUsePower = {1.0f, 1.0f};
    hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);   // slot 0
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);    // slot 1
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);    // slot 2, above the sneakers
    PanelShowUseItem* magnet = Timer(TypeItems::magnet);
    PanelShowUseItem* xpoint = Timer(TypeItems::xpoint);
    ASSERT_EQ(Timer(TypeItems::sneaker)->numberSlot, 0);
    ASSERT_EQ(magnet->numberSlot, 1);
    ASSERT_EQ(xpoint->numberSlot, 2);
    // Taken before the sneakers end, to compare with the height after the move.
    const float slotY = xpoint->transform()->localPosition().y;
    RunUntil([] { return !Modules::usePower; }, 120);
    EXPECT_FALSE(Modules::usePower);
    Frames(1);
    EXPECT_FALSE(Wears("ShoeLeft"));
    EXPECT_FALSE(Wears("ShoeRight"));
    EXPECT_EQ(Timer(TypeItems::sneaker), nullptr);
    EXPECT_EQ(xpoint->numberSlot, 0) << "moves down into the freed place";
    EXPECT_EQ(magnet->numberSlot, 1) << "the other stack stays";
    // The slot number changes at once but the panel's position is checked only after half a
    // second, which gives it time to move.
    Seconds(0.5f);
    EXPECT_LT(xpoint->transform()->localPosition().y, slotY);
}

// Removing a timer and ending its power-up are separate steps: after a crash the timer is gone,
// yet the flag and the worn magnet stay until ResetItemUse.
TEST_F(Timers, CrashRemovesTimersWithoutEndingTheirPowerUps) {
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    ASSERT_EQ(TimerCount(), 1);
    hero->ColliderWithBarrier(TypeFalling::front);
    Frames(2);
    EXPECT_EQ(TimerCount(), 0);
    EXPECT_TRUE(Modules::useMagnet) << "a continue clears the flags";
    EXPECT_TRUE(Wears("Magnet"));
    hero->ResetItemUse();
    Frames(1);
    EXPECT_FALSE(Wears("Magnet"));
}

TEST_F(Timers, TakenAgainWhileClosingTheTimerLivesOn) {
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    PanelShowUseItem* timer = Timer(TypeItems::magnet);
    timer->RemovePanel(true);
    Frames(3);  // closing: gone in 0.3 s
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    // Twice the 0.3 s closing time, so a close that the second pickup had not cancelled would have
    // finished by now. The same timer object must still be there, not a replacement.
    Seconds(0.6f);
    EXPECT_EQ(Timer(TypeItems::magnet), timer);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_TRUE(Wears("Magnet"));
}

}  // namespace
}  // namespace kv::test
