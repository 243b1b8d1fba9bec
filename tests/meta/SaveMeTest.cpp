/*
 * Follows a crashed run from the Save Me box to one of its ends. Paying keys sets the game back to
 * play, at a price that rises from one key to two within the run. With too few keys the buy box
 * takes over, and the run stays undecided until Apply tries the payment again or Cancel ends it.
 * Running out of time, or clicking outside the box, ends the run too and opens a result page, or
 * the first bonus box if bonusFirst is still 0.
 */
#include <gtest/gtest.h>

#include "meta/MessageBuyKeys.h"
#include "meta/MessageSaveMe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/meta/DialogFixture.h"

namespace kv::test {
namespace {

// A crashed run with the Save Me and not-enough-keys boxes and the result pages.
class SaveMeTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Marks the first bonus as already given, so a run ends on the achievement page unless a
        // test sets this back to 0.
        Modules::bonusFirst = 1;
        Modules::containMainGame = Page("ContainMainGame");
        // Page returns hidden pages; the main game is the one visible at the crash, so a test can
        // see it being hidden.
        Modules::containMainGame->SetActive(true);
        Modules::containAchievement = Page("ContainAchievement");
        Modules::containHighScore = Page("ContainHighScore");
        Modules::containOpenBox = Page("ContainOpenBox");
        Modules::bonusFirstBox = Page("BonusFirstBox");

        GameObject* buyKeys = GameObject::Create("MesNotEnoughKey");
        buyKeys->AddComponent<MessageBuyKeys>();
        buyKeys->SetActive(false);
        Modules::mesNotEnoughKey = buyKeys;

        GameObject* box = GameObject::Create("MesSaveMeBox");
        saveMe = box->AddComponent<MessageSaveMe>();
        saveMe->iconCooldown = GameObject::Create("Ring", box->transform())->AddComponent<Image>();
        saveMe->textKey = GameObject::Create("Cost", box->transform())->AddComponent<Text>();
        saveMe->totalTextKey = GameObject::Create("Owned", box->transform())->AddComponent<Text>();
        box->SetActive(false);
    }
    // Sets the state before the box opens, as each continue is expected to turn it from over back
    // to play. It can be called again for a second crash in the same run.
    void Crash() {
        Modules::statusGame = StatusGame::over;
        saveMe->gameObject()->SetActive(true);
        saveMe->StartShowMessage();
    }
    MessageSaveMe* saveMe = nullptr;
};

TEST_F(SaveMeTest, ContinuesCostOneThenTwoKeysAndTheRunGoesOn) {
    Modules::totalKey = 3;
    Crash();
    EXPECT_EQ(saveMe->textKey->text, "1");
    EXPECT_EQ(saveMe->totalTextKey->text, "3");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(saveMe->gameObject()->activeSelf());

    // The second continue costs 2, and 3 - 1 leaves exactly 2. A stock equal to the price is
    // enough, so the buy box stays hidden and no key is left.
    Crash();
    EXPECT_EQ(saveMe->textKey->text, "2");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::mesNotEnoughKey->activeSelf());
    RestartAndLoad();
    EXPECT_EQ(Modules::totalKey, 0) << "keys paid are saved at once";
}

TEST_F(SaveMeTest, WithoutKeysTheBuyKeysBoxAppearsAndCancelBooksTheRun) {
    Modules::totalKey = 0;
    Modules::coinPlayer = 40;
    Modules::scorePlayer = 10.0f;
    Crash();
    saveMe->ButtonSaveMeClick();
    EXPECT_TRUE(Modules::mesNotEnoughKey->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_FALSE(Modules::containAchievement->activeSelf()) << "the run is not over while keys may still come";

    // Cancel gives up the run: the pages switch and the 40 coins are saved, as the reload below
    // shows.
    Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>()->ButtonCancel();
    EXPECT_FALSE(Modules::mesNotEnoughKey->activeSelf());
    EXPECT_TRUE(Modules::containAchievement->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    RestartAndLoad();
    EXPECT_EQ(Modules::totalCoin, 40);
}

TEST_F(SaveMeTest, ApplyAfterGettingKeysContinues) {
    Modules::totalKey = 0;
    Crash();
    saveMe->ButtonSaveMeClick();
    // Puts keys in the stock directly, in place of a purchase. Apply then pays the first price: 5
    // - 1 = 4.
    Modules::totalKey = 5;
    Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>()->ButtonApply();
    EXPECT_EQ(Modules::totalKey, 4);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
}

TEST_F(SaveMeTest, TheRingRunsOutAfterThreeSecondsOfPhysicsAndEndsTheRun) {
    Modules::totalKey = 9;
    Crash();
    RunSeconds(2.9f);
    EXPECT_TRUE(saveMe->gameObject()->activeSelf());
    // After 2.9 of 3 s, a share of 0.1 / 3, about 0.033, is left. The tolerance of 0.02 equals
    // 0.06 s, between three and four frames.
    EXPECT_NEAR(saveMe->iconCooldown->fillAmount, 0.1f / 3.0f, 0.02f);
    RunSeconds(0.2f);
    EXPECT_FALSE(saveMe->gameObject()->activeSelf());
    EXPECT_TRUE(Modules::containAchievement->activeSelf());
    EXPECT_EQ(Modules::totalKey, 9);
    // Calls the handler on the hidden box, as a late click would. The keys are plentiful, so only
    // the expired time can refuse it.
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 9) << "no continue after the time is up";
}

TEST_F(SaveMeTest, TheFirstEverEndOpensTheFirstBonusBoxInstead) {
    Modules::bonusFirst = 0;
    Crash();
    // Ends the run at once, without waiting for the ring to run out.
    saveMe->PanelOutsideClick();
    EXPECT_TRUE(Modules::bonusFirstBox->activeSelf());
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
    // The flag is set on the way, so the next end goes to the usual result page.
    EXPECT_EQ(Modules::bonusFirst, 1);
}

}  // namespace
}  // namespace kv::test
