/*
 * Drives the mystery box page with taps, the back key and the autopilot, and checks what each
 * opened box adds to the player's totals. Two plain tests cover the roll table and the coin
 * rounding, and the rest play the game scene through MainGameFixture. Game state lives in static
 * members of Modules, so a test sets the score and box count there first, calls HandleGameOver to
 * bring up the page, and reads the totals back from the same place. Several tests end with
 * RestartGame, which tells totals that were saved from totals held only in memory.
 */
#include <gtest/gtest.h>

#include "app/karvolin/Autopilot.h"
#include "meta/PageOpenMysteryBox.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "run/ItemBonusInformation.h"
#include "state/SaveLoadData.h"
#include "tests/scenario/MainGameFixture.h"

namespace kv {
namespace {

using Kind = PageOpenMysteryBox::Kind;

// The cases are the first and last roll of each band, so a border moved by one fails. The bands
// are 40, 20, 15, 15 and 10 rolls wide.
TEST(MysteryBoxRewards, RollsChooseTheKindByTheTable) {
    const std::pair<int, Kind> cases[] = {
        {0, Kind::kCoins},        {39, Kind::kCoins},       {40, Kind::kKeys},        {59, Kind::kKeys},
        {60, Kind::kHoverboards}, {74, Kind::kHoverboards}, {75, Kind::kHeadStarts},  {89, Kind::kHeadStarts},
        {90, Kind::kScoreBoosters}, {99, Kind::kScoreBoosters},
    };
    for (auto [r, kind] : cases) EXPECT_EQ(PageOpenMysteryBox::KindForRoll(r), kind) << "r = " << r;
}

// 150 is 1.5 hundreds and goes up to 200, while 250 is 2.5 and goes down to 200, because a half
// goes to the even hundred. 0 and 49 would round to nothing and are lifted to 100.
TEST(MysteryBoxRewards, CoinsAreAtLeastAHundredAndRoundedToHundredsHalvesToEven) {
    const std::pair<int, int> cases[] = {{0, 100},    {49, 100},    {100, 100},   {149, 100},  {150, 200},
                                         {250, 200},  {251, 300},   {350, 400},   {449, 400},  {1450, 1400},
                                         {1550, 1600}, {1500, 1500}};
    for (auto [drawn, paid] : cases) EXPECT_EQ(PageOpenMysteryBox::CoinAmount(drawn), paid) << "drawn " << drawn;
}

// The page in the real scene: opened after a run or from the shop, tapped like a player.
class MysteryBoxScenarioTest : public test::MainGameFixture {
protected:
    static PageOpenMysteryBox* Page() {
        return Modules::containOpenBox->transform()->Find("MainCamera")->gameObject()->GetComponent<PageOpenMysteryBox>();
    }
    // The saved best of 1000 stands far above the run's 10, so no new-best page comes before the
    // boxes. All the fields must be set before HandleGameOver, which acts on them.
    void EndRunWithBoxes(int boxes) {
        Modules::totalScore = 1000.0f;
        Modules::SaveScore();
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = 10.0f;
        Modules::coinPlayer = 0;
        Modules::totalMysteryBox = boxes;
        Modules::HandleGameOver();
    }
    // Taps the box page and waits past its guard.
    void TapBox(float wait = 1.1f) {
        // A failed ASSERT returns from this helper only: the wait is skipped, but the calling test
        // goes on.
        ASSERT_TRUE(Tap("ButtonTapBox"));
        RunSeconds(wait);
    }
    struct Totals {
        int coins, keys, boards, starts, boosters;
        bool operator==(const Totals&) const = default;
    };
    static Totals Now() {
        // The order must follow the fields of Totals. They are all ints, so a swapped pair would
        // still compile.
        return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart,
                Modules::totalScoreBooster};
    }
};

// With a seeded source the page draws r and then the amount from the display's range: the
// reward shown, its title and the totals booked follow the table and the rounding rules.
TEST_F(MysteryBoxScenarioTest, SeededDrawsBookTheRewardOfTheirRow) {
    StartGame();
    Modules::totalCoin = 1000;
    Modules::SaveCoin();
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        EndRunWithBoxes(1);
        ASSERT_TRUE(Modules::containOpenBox->activeInHierarchy());
        PageOpenMysteryBox* page = Page();
        // Taken anew for each seed, after the run has ended and before the tap, so the difference
        // is this one box. Totals pile up over the seeds.
        const Totals before = Now();

        // Works out the reward ahead by making the page's own draws in the same order, roll first
        // and amount second. The second InitState rewinds the source, so any other draw from
        // Random before the page's would shift both values.
        Random::InitState(seed);
        const int r = Random::Range(0, 100);
        const Kind kind = PageOpenMysteryBox::KindForRoll(r);
        const auto* info = page->listItemBonus[kind]->GetComponent<ItemBonusInformation>();
        const int drawn = Mathf::RoundToInt(Random::Range(info->valueItem.x, info->valueItem.y));
        Random::InitState(seed);

        TapBox();
        ASSERT_TRUE(page->openDone);
        ASSERT_TRUE(page->itemBonus);
        // rfind limited to position 0 can match only at the start, so this is a prefix test and
        // the shown item's name may have a suffix.
        EXPECT_EQ(page->itemBonus->name().rfind(page->listItemBonus[kind]->name(), 0), 0u) << "seed " << seed;
        Totals expected = before;
        // The title shows the drawn amount even where the cap cuts what is booked: with 9 head
        // starts and a cap of 10, a draw of 3 shows 3x and adds 1. Only coins show a changed
        // figure, the rounded one.
        int shown = drawn;
        switch (kind) {
            case Kind::kCoins: shown = PageOpenMysteryBox::CoinAmount(drawn); expected.coins += shown; break;
            case Kind::kKeys: expected.keys += drawn; break;
            case Kind::kHoverboards: expected.boards = std::min(expected.boards + drawn, Modules::maxHoverboard); break;
            case Kind::kHeadStarts: expected.starts = std::min(expected.starts + drawn, Modules::maxHeadstart); break;
            case Kind::kScoreBoosters: expected.boosters = std::min(expected.boosters + drawn, Modules::maxScorebooster); break;
        }
        EXPECT_EQ(Now(), expected) << "seed " << seed << " r " << r;
        const std::string suffix = kind == Kind::kCoins || kind == Kind::kKeys ? "" : "x";
        EXPECT_EQ(page->textTitleItem->text,
                  std::to_string(shown) + suffix + " " + AllLanguages::otherNameItemBonus[info->indexInfo][0]);
        EXPECT_EQ(page->textNoteItem->text, AllLanguages::otherInfoItemBonus[info->indexInfo][0]);
        TapBox(0.1f);  // on to the score page
        ASSERT_TRUE(Modules::containAchievement->activeInHierarchy());
        // Hidden by hand, or the page left open by this seed would satisfy the check above on the
        // next one.
        Modules::containAchievement->SetActive(false);
    }
    const Totals booked = Now();
    RestartGame();
    EXPECT_EQ(Now(), booked) << "every reward was saved as it was drawn";
}

// A box takes two taps. Taps 1, 3 and 5 open one, taps 2 and 4 make the next ready, and tap 6
// finds none left and leaves the page.
TEST_F(MysteryBoxScenarioTest, ThreeBoxesTakeSixTapsAndTheSixthOpensTheScorePage) {
    StartGame();
    EndRunWithBoxes(3);
    ASSERT_TRUE(Modules::containOpenBox->activeInHierarchy());
    EXPECT_EQ(Page()->textBox->text, "3");
    EXPECT_EQ(Page()->textStatus->text, English(AllLanguages::otherTapOpen));
    for (int tap = 1; tap <= 5; ++tap) {
        TapBox();
        EXPECT_TRUE(Modules::containOpenBox->activeInHierarchy()) << "tap " << tap;
        EXPECT_EQ(Page()->openDone, tap % 2 == 1) << "tap " << tap;
    }
    EXPECT_EQ(Page()->textStatus->text, English(AllLanguages::otherTapContinue));
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_FALSE(Modules::containAchievement->activeInHierarchy());
    // Taken before the last tap, so the comparison after the restart also shows that leaving the
    // page books nothing.
    const Totals booked = Now();
    TapBox(0.1f);
    EXPECT_FALSE(Modules::containOpenBox->activeSelf());
    EXPECT_TRUE(Modules::containAchievement->activeInHierarchy());

    RestartGame();
    EXPECT_EQ(Now(), booked);
}

// Taps fall at 0, 0.3, 0.7 and 1.1 seconds. The first opens the box, the next two are ignored, and
// the fourth moves on to the second box.
TEST_F(MysteryBoxScenarioTest, TapsWithinASecondOfOpeningDoNothing) {
    StartGame();
    EndRunWithBoxes(2);
    PageOpenMysteryBox* page = Page();
    TapBox(0.3f);
    EXPECT_FALSE(page->openDone) << "the reward comes after timeCreateItem";
    EXPECT_FALSE(page->allowTap);
    TapBox(0.4f);  // 0.7 s: the reward is shown but the tap is ignored
    EXPECT_TRUE(page->openDone);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    // openDone alone would not reveal a reward that had been replaced by another, so the object
    // itself is compared after the ignored tap.
    const Ref<GameObject> shown = page->itemBonus;
    TapBox(0.2f);  // 0.9 s
    EXPECT_TRUE(page->openDone) << "still the first box";
    EXPECT_EQ(page->itemBonus.get(), shown.get());
    RunSeconds(0.2f);
    EXPECT_TRUE(page->allowTap);
    TapBox(0.1f);
    EXPECT_FALSE(page->openDone) << "the next box is ready";
    EXPECT_EQ(page->textBox->text, "1");
}

TEST_F(MysteryBoxScenarioTest, ABoxBoughtInTheShopIsPaidWithItsRewardAndHandsBackToTheShop) {
    StartGame();
    Modules::totalCoin = 5000;
    Modules::SaveCoin();
    ASSERT_TRUE(Tap("ButtonShop"));
    // The price is read from the label beside the button, so the test holds when the shop's price
    // changes.
    const int price = std::stoi(Button::FindClickable("BuyItem3")->gameObject()->transform()->parent()
                                    ->FindDeep("TextCost")->gameObject()->GetComponent<Text>()->text);
    ASSERT_TRUE(Tap("BuyItem3"));
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    ASSERT_TRUE(Modules::containOpenBox->activeInHierarchy());
    EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
    EXPECT_EQ(Modules::totalCoin, 5000 - price);
    // The lower coin total is only in memory here; the stored value still has the full 5000.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "5000") << "nothing is saved before the reward";

    Random::InitState(3);
    TapBox();
    const Totals booked = Now();
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    TapBox(0.1f);
    EXPECT_FALSE(Modules::containOpenBox->activeSelf());
    EXPECT_TRUE(Modules::containShopItem->activeInHierarchy());

    RestartGame();
    EXPECT_EQ(Now(), booked);
    EXPECT_LT(Modules::totalCoin, 5000 + 1500) << "the price was paid";
}

TEST_F(MysteryBoxScenarioTest, TheBackKeyLeavesTheNewBestPageThenOpensTheBox) {
    StartGame();
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = Modules::totalScore + 500.0f;  // a new best
    Modules::totalMysteryBox = 1;
    Modules::HandleGameOver();
    ASSERT_TRUE(Modules::containHighScore->activeInHierarchy());
    // Holds the key for a single frame. The 0.1 seconds after it are well inside the page's
    // one-second guard, so allowTap can still be seen false.
    auto back = [this] {
        Input::InjectKey(KeyCode::Escape, true);
        RunSeconds(kFrame);
        Input::InjectKey(KeyCode::Escape, false);
        RunSeconds(0.1f);
    };
    back();
    ASSERT_TRUE(Modules::containOpenBox->activeInHierarchy());
    EXPECT_FALSE(Modules::containHighScore->activeSelf());
    EXPECT_TRUE(Page()->allowTap) << "the key that left the new-best page is not a tap on the box";
    back();
    EXPECT_FALSE(Page()->allowTap) << "the next one opens it";
    RunSeconds(1.0f);
    EXPECT_TRUE(Page()->openDone);
    back();
    EXPECT_TRUE(Modules::containAchievement->activeInHierarchy());
}

TEST_F(MysteryBoxScenarioTest, HeadStartRewardsStopAtTheCap) {
    StartGame();
    Modules::totalHeadStart = 9;
    // Book returns the amount given to it, not the amount added: 9 plus 3 returns 3 while the
    // total stops at 10.
    EXPECT_EQ(PageOpenMysteryBox::Book(Kind::kHeadStarts, 3), 3);
    EXPECT_EQ(Modules::totalHeadStart, 10);
    Modules::totalScoreBooster = 6;
    PageOpenMysteryBox::Book(Kind::kScoreBoosters, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    RestartGame();
    EXPECT_EQ(Modules::totalHeadStart, 10);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

class BotBoxScenarioTest : public test::MainGameFixture {};

// After a crash with boxes the bot taps through the box page like a player, on to the score page.
TEST_F(BotBoxScenarioTest, TheBotOpensEveryBoxAndGoesOn) {
    StartGame();
    Modules::totalScore = 1000.0f;
    Modules::SaveScore();
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 10.0f;
    Modules::totalMysteryBox = 2;
    Modules::HandleGameOver();
    ASSERT_TRUE(Modules::containOpenBox->activeInHierarchy());
    Autopilot bot;
    // The engine is given the address of a local, so the bot must be removed before the test
    // returns. An ASSERT between the two calls could return early and leave a dangling pointer.
    engine.AddSystem(&bot);
    bool sawScorePage = false;
    // Looks once per simulated second, for eight at most, and stops at the first sight of the
    // score page so the bot cannot play on past it.
    for (int second = 0; second < 8 && !sawScorePage; ++second) {
        RunSeconds(1.0f);
        sawScorePage = Modules::containAchievement->activeInHierarchy();
    }
    engine.RemoveSystem(&bot);
    EXPECT_TRUE(sawScorePage);
    EXPECT_FALSE(Modules::containOpenBox->activeSelf());
    EXPECT_EQ(Modules::totalMysteryBox, 0);
}

}  // namespace
}  // namespace kv
