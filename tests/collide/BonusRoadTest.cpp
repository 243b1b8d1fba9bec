// The bonus road: the launch from its pickup, the drop onto it, its three endings and the return.
#include "platform/core/Random.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

// Shares the ride onto the bonus road and the checks for the way back among the tests of its
// endings. A failed ASSERT in either helper ends that helper only, not the test that called it.
class BonusRoad : public CollideFixture {
protected:
    // From the pickup to the hero standing on the bonus road.
    void RideOntoBonusRoad() {
        AddPickup(TypeItems::roadBonus, {0.3f, 1, 3});
        ASSERT_GE(RunUntil([] { return Modules::useBonus; }, 60), 0);
        ASSERT_GE(RunUntil([&] { return hero->hideMeshBonus; }, 300), 0) << "the backdrop covers the switch";
        // No track runs in this fixture, so the test gives the signal itself; until then the hero
        // hangs in the air.
        Modules::startBonusRoad = true;  // the track turns to run forward
        Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        // Both conditions are needed, because the hero comes down from the bonus height and has
        // arrived only when he runs at ground level.
        ASSERT_GE(RunUntil([&] { return hero->statusHero == StatusHero::run && Y() < 0.2f; }, 600), 0);
    }
    // The caller must already have seen the status leave play; otherwise the wait for play would
    // be met by the ride itself.
    void ExpectBackOnTheTrack() {
        ASSERT_GE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 300), 0);
        EXPECT_FALSE(Modules::useBonus);
        EXPECT_TRUE(Modules::allowUseHoverbike);
        EXPECT_TRUE(Modules::runAffterDownBonus);
        EXPECT_FALSE(hero->overBonusRoad);
        EXPECT_EQ(hero->numberLaneOld, 0);
        EXPECT_GT(Y(), 5.0f) << "re-enters from above";
        EXPECT_TRUE(hero->checkFalling);
    }
};

TEST_F(BonusRoad, PickupLaunchesStripsPowerUpsAndDropsTheHeroOntoTheRoad) {
    // Two power-ups are active before the pickup, so the checks below can see them being taken
    // away.
    hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    AddPickup(TypeItems::roadBonus, {0.3f, 1, 3});
    RunUntil([] { return Modules::useBonus; }, 60);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    // Distance 2 is the far setting, which keeps the chaser out of sight.
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::usePower);
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
    EXPECT_TRUE(backdrop->activeSelf());

    RunUntil([&] { return hero->hideMeshBonus; }, 300);
    EXPECT_NEAR(Y(), hero->jumpBonusHeight, 0.01f);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the bonus road starts in the middle";
    EXPECT_FALSE(hero->myCollider->activeSelf()) << "hidden while the scene changes";
    // A full second passes without the start signal, to show that the hero waits for
    // startBonusRoad and not for a timer.
    Seconds(1.0f);
    EXPECT_NEAR(Y(), hero->jumpBonusHeight, 0.01f) << "held up while waiting";
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);

    Modules::startBonusRoad = true;
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(hero->myCollider->activeSelf());
    // Height alone is not enough: checkFalling must also have cleared, which marks the landing as
    // finished.
    RunUntil([&] { return Y() < 0.2f && !hero->checkFalling; }, 600);
    EXPECT_LT(Y(), 0.2f) << "lands on the road";
    EXPECT_TRUE(Modules::useBonus);
}

TEST_F(BonusRoad, RewardBoxPaysAndReturnsToTheTrack) {
    RideOntoBonusRoad();
    // Keys and boards are compared with their earlier totals, while head starts and boosters are
    // added as they stand and so must be 0 before the box.
    const int keys = Modules::totalKey, boards = Modules::totalSkis;
    // Fixes the draw, so the same reward comes up on every run of the test.
    Random::InitState(3);
    AddPickup(TypeItems::boxBonus, {0, 1, 3});
    RunUntil([] { return Modules::statusGame == StatusGame::bonusEffect; }, 60);
    EXPECT_TRUE(hero->overBonusRoad);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    const int paid = (Modules::totalKey - keys) + (Modules::totalSkis - boards) + Modules::totalHeadStart +
                     Modules::totalScoreBooster;
    // Only one kind is paid, so the sum is 15 for keys or boards, 10 for head starts or 7 for
    // boosters.
    EXPECT_TRUE(paid == 15 || paid == 10 || paid == 7) << paid;
    ExpectBackOnTheTrack();
    EXPECT_EQ(saveMe->offers, 0);
}

TEST_F(BonusRoad, CrashOnTheRoadEndsItWithoutSaveMe) {
    RideOntoBonusRoad();
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
    ExpectBackOnTheTrack();
    // Waits on after the return, so an offer delayed by a timer would be caught as well.
    Seconds(3.5f);
    EXPECT_EQ(saveMe->offers, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(BonusRoad, FallingOffTheRoadEndsIt) {
    RideOntoBonusRoad();
    // The fixture's floor has its top at 0, so this is well below the road, and one frame is
    // enough for the hero to notice.
    hero->transform()->SetPosition({0, -6, 0});
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << "not a game over";
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
    ExpectBackOnTheTrack();
}

TEST_F(BonusRoad, RewardKindsAndAmounts) {
    // Kind 1 keys 15, 2 hoverboards 15, 3 head starts 10, 4 score boosters 7.
    Modules::useBonus = true;
    // Indexed by kind from 1 to 4; entry 0 stays unused.
    bool seen[5] = {};
    for (int i = 0; i < 60; ++i) {
        const int keys = Modules::totalKey, boards = Modules::totalSkis;
        // These two are zeroed each round so their totals are the amounts paid, while keys and
        // boards keep growing and need the difference.
        Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        // The box takes the status out of play, so it is put back before each draw.
        Modules::statusGame = StatusGame::play;
        hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
        const int kinds[] = {Modules::totalKey - keys, Modules::totalSkis - boards, Modules::totalHeadStart,
                             Modules::totalScoreBooster};
        const int expected[] = {15, 15, 10, 7};
        int paidKinds = 0;
        for (int k = 0; k < 4; ++k) {
            // A kind with no change was not drawn; with a working box three of the four are
            // skipped in each round.
            if (kinds[k] == 0) continue;
            ++paidKinds;
            EXPECT_EQ(kinds[k], expected[k]) << "kind " << k + 1;
            seen[k + 1] = true;
        }
        EXPECT_EQ(paidKinds, 1);
        // Drops the pending check for the end of the effect, so 60 boxes in a row leave no timers
        // behind.
        hero->CancelInvoke("CheckEffectBonusDone");
    }
    // Across the 60 draws every kind must have come up at least once.
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(seen[k]) << "kind " << k << " drawn";
}

// Here useBonus is not set, and that alone makes the box pay nothing and leave the status at play.
TEST_F(BonusRoad, RewardBoxOffTheRoadDoesNothing) {
    const int keys = Modules::totalKey, boards = Modules::totalSkis;
    hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
}  // namespace kv::test
