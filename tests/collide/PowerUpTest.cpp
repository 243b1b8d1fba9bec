// What pickups do: coins and keys, the magnet's pull, flights, the multiplier, worn models, stock
// caps, the hoverboard from stock, the balloon ride, mission and challenge tokens.
#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "run/ItemInformation.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

using PowerUps = CollideFixture;

// Counts the object itself and all its descendants by name. Objects already marked destroyed are
// left out, because they can still hang in the tree for a while; their children are visited all
// the same.
int CountNamed(const Transform* t, const std::string& name) {
    int n = t->gameObject()->name() == name && !t->gameObject()->destroyed() ? 1 : 0;
    for (const Transform* c : t->children()) n += CountNamed(c, name);
    return n;
}

TEST_F(PowerUps, CoinsAndKeysOnTheLaneAreCounted) {
    const int keys = Modules::totalKey;
    std::vector<GameObject*> taken;
    for (float z : {4.0f, 6.0f, 8.0f}) taken.push_back(AddPickup(TypeItems::coin, {0, 1, z}));
    taken.push_back(AddPickup(TypeItems::key, {0, 1, 10}));
    GameObject* hiddenCoin = AddPickup(TypeItems::coin, {0, 1, 12});
    // Only the child is switched off, so the pickup object itself stays active. That lets the
    // check below tell a pickup that was passed over from one that was taken and hidden.
    hiddenCoin->transform()->GetChild(0)->gameObject()->SetActive(false);  // already collected on this pass
    GameObject* otherLane = AddPickup(TypeItems::coin, {5, 1, 6});
    // Long enough for the hero to reach the key at z 10, the farthest pickup that must be taken.
    Seconds(1.6f);
    EXPECT_EQ(Modules::coinPlayer, 3);
    EXPECT_EQ(Modules::textCoinPlay->text, "3");
    EXPECT_EQ(Modules::totalKey, keys + 1);
    for (GameObject* p : taken) EXPECT_FALSE(p->activeSelf()) << "a taken pickup hides";
    EXPECT_TRUE(hiddenCoin->activeSelf());
    EXPECT_TRUE(otherLane->activeSelf());
}

TEST_F(PowerUps, MagnetPullsCoinsFromOtherLanes) {
    std::vector<GameObject*> coins;
    for (const Vector3& p : {Vector3(5, 1, 4), Vector3(5, 1, 7), Vector3(-5, 1, 5)})
        coins.push_back(AddPickup(TypeItems::coin, p, false));
    Seconds(0.5f);
    // Stops the test here if a coin was already taken, since the count of 3 below has to be the
    // magnet's work alone.
    ASSERT_EQ(Modules::coinPlayer, 0) << "out of reach without the magnet";

    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_TRUE(Wears("Magnet"));
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    ASSERT_NE(Timer(TypeItems::magnet), nullptr);
    // The wait ends early on success and gives up after 180 frames, so the count is checked again
    // afterwards.
    RunUntil([] { return Modules::coinPlayer == 3; }, 180);
    EXPECT_EQ(Modules::coinPlayer, 3);
    EXPECT_EQ(Modules::textCoinPlay->text, "3");
    for (GameObject* c : coins) EXPECT_FALSE(c->activeSelf());
}

TEST_F(PowerUps, JetpackFlightRisesInThePickupsLaneAndEndsWithItsTimer) {
    // Shortened so that the flight ends within the waits below; it must be set before the item is
    // taken.
    Modules::timeUseRocket = {1.0f, 1.0f};
    // The second argument is the pickup's x position. 4.6 is not a lane centre, so the hero goes
    // to the nearest lane, number 1 at x 5.0.
    hero->RunFunctionItem(TypeItems::jetpack, 4.6f, false);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_TRUE(Wears("Rocket"));
    EXPECT_EQ(hero->numberLaneNew, 1);
    EXPECT_FLOAT_EQ(X(), 5.0f) << "snapped to the pickup's lane";
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedAddUseRocket) << "the track runs faster";
    // The collider is twice as wide during the flight and must return to originScaleX afterwards,
    // or the hero would go on hitting things beside the lane.
    EXPECT_FLOAT_EQ(hero->myCollider->transform()->localScale().x, 2.0f * hero->originScaleX);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
    // 0.8 s lies inside the 1 s flight, so the climb has finished and the timer has not.
    Seconds(0.8f);
    EXPECT_NEAR(Y(), hero->jumpRocketHeight, 0.05f) << "holds at the flight height while the timer runs";
    RunUntil([] { return !Modules::useRocket; }, 180);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallRocket);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(hero->myCollider->transform()->localScale().x, hero->originScaleX);
    // The flight flag, speed and collider change back first; the worn model is given two more
    // frames to go.
    Frames(2);
    EXPECT_FALSE(Wears("Rocket"));
    RunUntil([&] { return Y() < 0.2f; }, 300);
    EXPECT_LT(Y(), 0.2f) << "falls back to the track";
}

TEST_F(PowerUps, TakingTheSamePickupAgainRestartsItsTimerOnly) {
    struct Case { TypeItems item; const char* model; };
    // The multiplier has no worn model, so its name is empty and the model count is skipped for
    // it.
    for (const Case c : {Case{TypeItems::sneaker, "ShoeLeft"}, Case{TypeItems::magnet, "Magnet"}, Case{TypeItems::xpoint, ""}}) {
        hero->RunFunctionItem(c.item, 0.0f, false);
        PanelShowUseItem* first = Timer(c.item);
        ASSERT_NE(first, nullptr);
        // Lets the counter climb well above 0, so that the reset below is a visible change.
        Frames(40);
        EXPECT_GT(first->runTimeCool, 20);
        // Read after the first pickup, so for the multiplier item it is already doubled: 1 became
        // 2, and a second doubling would show as 4.
        const int multiplier = Modules::xPointPlayer;
        hero->RunFunctionItem(c.item, 0.0f, false);
        EXPECT_EQ(Timer(c.item), first) << "the same timer";
        EXPECT_EQ(first->runTimeCool, 0) << "counts from the start again";
        EXPECT_EQ(Modules::xPointPlayer, multiplier) << "no second doubling";
        if (*c.model) {
            EXPECT_EQ(CountNamed(hero->transform(), c.model), 1) << "the model is worn once";
        }
    }
    // The three kinds run side by side: each kept its single timer through two pickups, and none
    // ended another.
    EXPECT_EQ(TimerCount(), 3);
}

TEST_F(PowerUps, MultiplierDoublesOnceAndTakesBackOnlyWhatItAdded) {
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    // The last argument marks the booster as bought, so it acts at once; the stock test passes
    // false and the booster is stored instead.
    hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    EXPECT_EQ(Modules::xPointPlayer, 3) << "a bought booster adds one";
    // The label follows the multiplier with a delay, so some time passes before the text is
    // compared.
    Seconds(0.4f);
    EXPECT_EQ(Modules::textXPointPlay->text, "x3");
    // Ends the item through its timer without waiting for it to run out. The multiplier goes 1, 2,
    // 3 and then back to 2: the 1 that doubling added is subtracted, whereas halving 3 would lose
    // part of the booster.
    Timer(TypeItems::xpoint)->RemovePanel(true);
    Seconds(0.5f);
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 2) << "the booster's +1 stays";
    EXPECT_EQ(Modules::textXPointPlay->text, "x2");
}

TEST_F(PowerUps, StockPickupsCountUpToTheirCaps) {
    struct Case { TypeItems item; int* stock; int cap; };
    // Set before the table is built, because each row copies its cap by value.
    Modules::maxHoverboard = 20;
    for (const Case c : {Case{TypeItems::hoverboard, &Modules::totalSkis, Modules::maxHoverboard},
                         Case{TypeItems::headStart, &Modules::totalHeadStart, Modules::maxHeadstart},
                         Case{TypeItems::scoreBooster, &Modules::totalScoreBooster, Modules::maxScorebooster}}) {
        *c.stock = c.cap - 1;
        // Stock starts one below the cap, so the first pickup just reaches it and the second has
        // no room. For hoverboards that is 19, 20, 20.
        hero->RunFunctionItem(c.item, 0.0f, false);
        EXPECT_EQ(*c.stock, c.cap);
        hero->RunFunctionItem(c.item, 0.0f, false);
        EXPECT_EQ(*c.stock, c.cap) << "capped";
    }
    EXPECT_EQ(Modules::xPointPlayer, 1) << "a picked-up booster goes to stock";
    hero->RunFunctionItem(TypeItems::mysteryBox, 0.0f, false);
    hero->RunFunctionItem(TypeItems::mysteryBox, 0.0f, false);
    EXPECT_EQ(Modules::totalMysteryBox, 2);
}

TEST_F(PowerUps, HoverboardCallIsRefusedWithoutStockOnTheBonusRoadInFlightOrWhenWorn) {
    struct Case { const char* what; int stock; bool bonus; bool flight; bool worn; };
    for (const Case c : {Case{"no stock", 0, false, false, false}, Case{"bonus road", 3, true, false, false},
                         Case{"in flight", 3, false, true, false}, Case{"already worn", 3, false, false, true}}) {
        // Every field is written again for each row, so one row's reason for refusal cannot leak
        // into the next. Apart from the first row there is stock to spend, and the refused call
        // must leave it untouched.
        Modules::totalSkis = c.stock;
        Modules::useBonus = c.bonus;
        Modules::useRocket = c.flight;
        Modules::useSkis = c.worn;
        hero->UseSkis();
        EXPECT_EQ(Modules::totalSkis, c.stock) << c.what;
        EXPECT_EQ(Timer(TypeItems::hoverboard), nullptr) << c.what;
        EXPECT_FALSE(Wears("Skis")) << c.what;
    }
}

TEST_F(PowerUps, CalledBoardIsWornWithItsCallAnimationAndEndsWithItsTimer) {
    Modules::timeUseSkis = {1.0f, 1.0f};
    hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_TRUE(Wears("Skis"));
    // The hero's own reference must point at the board found in its tree, not at another copy.
    EXPECT_EQ(hero->skisNow.get(), hero->transform()->FindDeep("Skis")->gameObject());
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::callSkis);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    // The board lasts 1 s here, so 120 frames leave room to spare; the model is gone one frame
    // after the flag clears.
    RunUntil([] { return !Modules::useSkis; }, 120);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    Frames(1);
    EXPECT_FALSE(Wears("Skis"));
}

TEST_F(PowerUps, JetpackOrTrampolineDuringAHoverbikeRideEndsTheHoverbike) {
    for (TypeItems next : {TypeItems::jetpack, TypeItems::trampoline}) {
        hero->RunFunctionItem(TypeItems::hoverbike, 0.0f, false);
        ASSERT_TRUE(Modules::useCable);
        ASSERT_TRUE(Wears("Cable"));
        // The hoverbike flag drops within this call, while its model and timer panel need some
        // frames to disappear.
        hero->RunFunctionItem(next, 0.0f, false);
        EXPECT_FALSE(Modules::useCable);
        Frames(20);
        EXPECT_FALSE(Wears("Cable"));
        EXPECT_EQ(Timer(TypeItems::hoverbike), nullptr);
        if (next == TypeItems::jetpack) {
            EXPECT_TRUE(Modules::useRocket);
            EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
            // Ends the new flight by hand, so the next round starts its hoverbike ride with no
            // flight active.
            hero->RemoveRocketItem(false);
        } else {
            EXPECT_TRUE(Modules::useJumper);
            // Three quarters of the jetpack's extra speed. Ending the hoverbike must not put the
            // factor back to 1 after the trampoline has set its own.
            EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedAddUseRocket * 0.75f)
                << "the trampoline keeps its own fly effect";
            hero->RemoveJumperItem(false);
        }
        Frames(1);
    }
}

// Follows the ride phase by phase, each wait ending on the state that starts the next: lift-off,
// rise, flight at height, descent, landing, play. The order matters, since a later state is
// reached only through the earlier ones.
TEST_F(PowerUps, BalloonRideLiftsFliesAndLeavesTheBalloonBehind) {
    GameObject* pickup = AddPickup(TypeItems::balloon, {0, 1, 3});
    RunUntil([] { return Modules::statusGame == StatusGame::flyScene; }, 60);
    ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(pickup->activeSelf());
    ASSERT_TRUE(hero->myHotAirBalloon);
    // Kept apart from the hero's reference, to check after the landing where the balloon itself
    // ended up.
    GameObject* balloon = hero->myHotAirBalloon.get();
    EXPECT_EQ(balloon->transform()->parent(), hero->transform()) << "the hero carries a copy";
    EXPECT_FALSE(balloon->GetComponent<Collider>()->enabled());
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);

    RunUntil([&] { return hero->mesFlyBalloon; }, 120);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    // mesFlyBalloon is already set during the rise; isFlying comes later, once the hero is at
    // balloonHeight.
    RunUntil([&] { return hero->isFlying; }, 300);
    EXPECT_NEAR(Y(), hero->balloonHeight, 0.05f);
    // The flag clears when the time at height is over, and the hero then starts to fall with
    // checkFalling set.
    RunUntil([&] { return !hero->mesFlyBalloon; }, 120);
    EXPECT_TRUE(hero->checkFalling);
    RunUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 600);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDown) << "lands";
    EXPECT_NE(balloon->transform()->parent(), hero->transform()) << "the balloon stays on the ground";
    RunUntil([] { return Modules::statusGame == StatusGame::play; }, 120);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    // Counted from the return to play, which comes after the landing, so 3.1 s is enough for the 3
    // s delay.
    Seconds(3.1f);
    EXPECT_FALSE(hero->myHotAirBalloon) << "gone 3 s after the landing";
}

TEST_F(PowerUps, MissionTokensCompleteTheMissionAndPay) {
    Modules::dataMissionsUse = "mission";
    Modules::totalItemMissions = 2;
    Modules::indexBonusMissions = 1;  // keys
    Modules::totalBonusMissions = 3;
    const int keys = Modules::totalKey;
    hero->RunFunctionItem(TypeItems::missions, 0.0f, false);
    EXPECT_EQ(Modules::runItemMissions, 1);
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
    // The second of two tokens completes the mission: its data moves from dataMissionsUse to
    // dataMissionsOld, the panel hides and the 3 keys are paid.
    hero->RunFunctionItem(TypeItems::missions, 0.0f, false);
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataMissionsOld, "mission");
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
    EXPECT_EQ(Modules::totalKey, keys + 3);
}

TEST_F(PowerUps, ChallengeLettersCountOnlyInOrder) {
    Modules::dataChallengeUse = "challenge";
    Modules::listTextRequire = {"K", "V"};
    Modules::indexBonusChallenge = 2;  // hoverboards
    Modules::totalBonusChallenge = 4;
    const int boards = Modules::totalSkis;
    // V has index 1 and nothing is collected yet, so taking it must not count; only the letter at
    // index 0 can come first.
    GameObject* second = AddPickup(TypeItems::challenge, {0, 1, 3});
    second->GetComponent<ItemInformation>()->valueText = "V";
    second->GetComponent<ItemInformation>()->indexText = 1;
    Seconds(0.5f);
    EXPECT_TRUE(Modules::listTextColect.empty()) << "out of order: nothing";
    GameObject* first = AddPickup(TypeItems::challenge, {0, 1, 3});
    first->GetComponent<ItemInformation>()->valueText = "K";
    first->GetComponent<ItemInformation>()->indexText = 0;
    Seconds(0.5f);
    EXPECT_EQ(Modules::listTextColect, std::vector<std::string>{"K"});
    EXPECT_TRUE(Modules::panelChallenge->activeSelf());
    // The panel was shown less than 0.5 s ago at most, so 2.1 s more passes its 2 s on screen.
    Seconds(2.1f);
    EXPECT_FALSE(Modules::panelChallenge->activeSelf()) << "hides again after 2 s";
    // The last letter is handed to the hero directly, without a pickup on the track, so both its
    // text and index must be set before the call. With K held, V completes the word and pays the 4
    // boards.
    hero->valueChallenge = "V";
    hero->indexChallenge = 1;
    hero->RunFunctionItem(TypeItems::challenge, 0.0f, false);
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_EQ(Modules::dataChallengeOld, "challenge");
    EXPECT_EQ(Modules::totalSkis, boards + 4);
}

}  // namespace
}  // namespace kv::test
