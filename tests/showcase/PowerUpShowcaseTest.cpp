// Each power-up taken in a real run, drawn: the worn item shows on the hero and the run is in
// the power-up's state.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "run/ButtonItemBuy.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"
#include "tests/showcase/ShowcaseChecks.h"

namespace kv::test {
namespace {

// Worn items are small beside the hero: a shoe is a few dozen pixels.
constexpr int kSmallItemPixels = 40;
// The floor for larger gear: the jetpack, the hoverboard, the hoverbike and the balloon.
constexpr int kItemPixels = 150;
// The floor for the hero itself, used where the power-up is judged by the hero's picture rather
// than by a worn item.
constexpr int kHeroPixels = 400;

using PowerUpShowcase = ShowcaseFixture;

float HeroX(const HeroController* h) { return h->transform()->position().x; }

// Counts the direct children of containMesItems that are active in the hierarchy. A child marked
// destroyed but still listed is left out, so a timer on its way out does not count.
int ActiveTimers() {
    int n = 0;
    for (Transform* c : Modules::containMesItems->transform()->children())
        if (!c->gameObject()->destroyed() && c->gameObject()->activeInHierarchy()) ++n;
    return n;
}

// Each shoe is captured separately because Capture hides only the subject it is given: one
// well-drawn shoe cannot make up for a missing one.
TEST_F(PowerUpShowcase, SneakersAreWornOnBothFeet) {
    hero()->RunFunctionItem(TypeItems::sneaker, HeroX(hero()), false);
    Seconds(1.0f);
    EXPECT_TRUE(Modules::usePower);
    EXPECT_EQ(ActiveTimers(), 1);
    // Worn gives null for a missing item, and Capture turns null into an empty region, which would
    // be reported as "off screen". Asserting first names the real cause.
    ASSERT_TRUE(Worn("ShoeLeft"));
    ASSERT_TRUE(Worn("ShoeRight"));
    const Ink left = Capture("sneakers", Worn("ShoeLeft"));
    ExpectDrawn(left, kSmallItemPixels, "left sneaker");
    const Ink right = Capture("sneakers_right", Worn("ShoeRight"));
    ExpectDrawn(right, kSmallItemPixels, "right sneaker");
}

TEST_F(PowerUpShowcase, MagnetIsHeldWhileRunning) {
    hero()->RunFunctionItem(TypeItems::magnet, HeroX(hero()), false);
    Seconds(1.0f);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(hero()->typeAniRun, TypeAniRun::runMagnet) << Describe();
    ASSERT_TRUE(Worn("Magnet"));
    ExpectDrawn(Capture("magnet", Worn("Magnet")), kSmallItemPixels, "magnet");
}

// The height is compared with half of the hero's own jumpRocketHeight, so the check follows that
// setting when it is tuned.
TEST_F(PowerUpShowcase, JetpackCarriesTheHeroHigh) {
    hero()->RunFunctionItem(TypeItems::jetpack, HeroX(hero()), false);
    Seconds(2.0f);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_EQ(hero()->typeAniRun, TypeAniRun::runRocket) << Describe();
    EXPECT_GT(hero()->transform()->position().y, hero()->jumpRocketHeight * 0.5f) << Describe();
    ASSERT_TRUE(Worn("Rocket"));
    ExpectDrawn(Capture("jetpack", Worn("Rocket")), kItemPixels, "jetpack");
}

// Nothing is worn here, so the throw is judged by height. 0.8 seconds is 48 frames, and the hero
// must be above 3 at that moment.
TEST_F(PowerUpShowcase, TrampolineThrowsTheHeroUp) {
    hero()->RunFunctionItem(TypeItems::trampoline, HeroX(hero()), false);
    Seconds(0.8f);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_GT(hero()->transform()->position().y, 3.0f) << Describe();
    ExpectDrawn(Capture("trampoline", Modules::mainCharacter.get()), kHeroPixels, "hero");
}

// The factor and the text on screen are checked separately, since the number could be 2 while the
// label still shows something else.
TEST_F(PowerUpShowcase, MultiplierDoublesThePointsShown) {
    hero()->RunFunctionItem(TypeItems::xpoint, HeroX(hero()), false);
    Seconds(1.0f);
    EXPECT_TRUE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    ASSERT_TRUE(Modules::textXPointPlay);
    EXPECT_EQ(Modules::textXPointPlay->text, "x2");
    EXPECT_EQ(ActiveTimers(), 1);
    ExpectDrawn(Capture("multiplier", Modules::mainCharacter.get()), kHeroPixels, "hero");
}

// Goes through UseSkis instead of RunFunctionItem, so it also takes one board from stock: the
// fixture's 3 become 2.
TEST_F(PowerUpShowcase, HoverboardFromStockIsRidden) {
    const int stock = Modules::totalSkis;
    ASSERT_GE(stock, 1);
    hero()->UseSkis();
    Seconds(1.0f);
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, stock - 1);
    ASSERT_TRUE(Worn("Skis"));
    ExpectDrawn(Capture("hoverboard", Worn("Skis")), kItemPixels, "hoverboard");
}

// The stock is set in the constructor because SetUp copies it into Modules before it taps to play.
// A test body runs after that, too late to change what the run started with.
class HeadStartShowcase : public ShowcaseFixture {
protected:
    HeadStartShowcase() { stockHeadStarts = 2; }
};

TEST_F(HeadStartShowcase, HeadStartButtonRidesTheHoverbike) {
    // Stays null when no button carries the headStart code, and the assertion below then stops the
    // test before the click.
    ButtonItemBuy* button = nullptr;
    for (ButtonItemBuy* b : Modules::containButtonBuy->GetComponentsInChildren<ButtonItemBuy>())
        if (b->codeItem == "headStart") button = b;
    ASSERT_TRUE(button) << "the run starts with the head start offered";
    button->ClickButton();
    Seconds(2.0f);
    // One of the two head starts set by the constructor is spent.
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_TRUE(Modules::useCable) << Describe();
    EXPECT_EQ(hero()->typeAniRun, TypeAniRun::runCable) << Describe();
    ASSERT_TRUE(Worn("Cable"));
    ExpectDrawn(Capture("hoverbike", Worn("Cable")), kItemPixels, "hoverbike");
}

// A balloon pickup from the track, as its segment carries it.
GameObject* TrackBalloon(const Engine& engine) {
    // Takes the first balloon in root order, or null when no root holds one; the caller has to
    // check.
    for (GameObject* root : engine.Roots())
        for (ItemInformation* item : root->GetComponentsInChildren<ItemInformation>(true))
            if (item->typeItem == TypeItems::balloon) return item->gameObject();
    return nullptr;
}

TEST_F(PowerUpShowcase, BalloonLiftsTheHeroOffTheTrack) {
    GameObject* pickup = TrackBalloon(*engine_);
    ASSERT_TRUE(pickup) << "the track has balloons";
    // A copy is placed on the hero, so the track keeps its own pickup. The trigger is then called
    // by hand and the test does not depend on the hero running into anything.
    GameObject* balloon = Instantiate(pickup, hero()->transform()->position(), pickup->transform()->rotation());
    balloon->SetActive(true);
    hero()->OnTriggerEnter(balloon->GetComponent<Collider>());
    Seconds(1.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene) << Describe();
    ASSERT_TRUE(hero()->myHotAirBalloon);
    // The balloon must hang under the hero to move with it. As a child it also belongs to the
    // hero's capture below, so it is measured by itself first.
    EXPECT_EQ(hero()->myHotAirBalloon->transform()->parent(), hero()->transform());
    const Ink ink = Capture("balloon", hero()->myHotAirBalloon.get());
    ExpectDrawn(ink, kItemPixels, "balloon");
    ExpectDrawn(Capture("balloon_hero", Modules::mainCharacter.get()), kHeroPixels, "hero");
}

}  // namespace
}  // namespace kv::test
