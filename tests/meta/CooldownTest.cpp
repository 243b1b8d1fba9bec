/*
 * Drives the key and skis cooldown boxes against a fixed clock and a promotion network installed
 * in the ad manager. A test saves a date relative to the fixed now, opens a box and reads its bar,
 * text and click permission. The advertisement tests then click the view button and run frames
 * until the promotion ends or is closed, and compare the stock in Modules, in some cases after a
 * reload. The date has to be saved before the box is opened, since opening is what shows its
 * effect.
 */
#include <gtest/gtest.h>

#include "meta/CooldownKey.h"
#include "meta/CooldownSkis.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/PromotionNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/meta/DialogFixture.h"

namespace kv::test {
namespace {

// The free key box over the desktop promotions, its cooldown date saved 15 s before now.
class CooldownTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        network.Initialize("desktop", false, nullptr);
        AdManager::Use(&network);
        box = MakeBox<CooldownKey>("GetKeysBox");
        // Saved as well as set, so a test that reloads starts from 3 on disk too.
        Modules::totalKey = 3;
        Modules::SaveKey();
    }
    void TearDown() override {
        // The network is a member of this fixture and dies after TearDown, so the manager has to
        // let go of it here.
        AdManager::Use(nullptr);
        DialogFixture::TearDown();
    }
    template <class T>
    T* MakeBox(const char* name) {
        GameObject* go = GameObject::Create(name);
        T* b = go->AddComponent<T>();
        b->runProgress = GameObject::Create("Bar", go->transform())->AddComponent<Image>();
        b->textStatus = GameObject::Create("Status", go->transform())->AddComponent<Text>();
        b->textNumMenu = GameObject::Create("Stock", go->transform())->AddComponent<Text>();
        // Stays hidden until Open, which leaves a test time to save its date after making the box.
        go->SetActive(false);
        return b;
    }
    // Saves under the key the time the clock shows while it is moved back, then sets it to
    // 10:30:00 again. 15 saves 10:29:45, and a negative number saves a date in the future: -60
    // gives 10:31:00.
    void SaveDateSecondsAgo(const char* key, int seconds) {
        Device::SetFixedClock(DateTime{2026, 3, 7, 10, 30, 0}.AddSeconds(-seconds));
        Modules::SaveNewDateTime(key);
        Device::SetFixedClock(DateTime{2026, 3, 7, 10, 30, 0});
    }
    void Open(CooldownBox* b) {
        b->gameObject()->SetActive(true);
        b->ShowMessageBox();
        engine.Frame(kFrame);
    }
    // Null when no close button can be clicked, which the tests take as the sign that no promotion
    // is on screen.
    Button* CloseAdButton() { return Button::FindClickable("ButtonCloseAd"); }

    PromotionNetwork network{PromotionSettings{3.0f, 5.0f}};
    CooldownKey* box = nullptr;
};

TEST_F(CooldownTest, ProgressFollowsTheSavedDate) {
    struct Case {
        int secondsAgo;
        float fill;
        bool allow;
        const char* status;
    };
    // The bar is elapsed time over 15 s: 10 / 15 gives 2/3. Exactly 15 s already allows the click,
    // and 600 s stays at 1 instead of growing to 40.
    for (const Case& c : {Case{0, 0.0f, false, "Please wait"}, Case{10, 2.0f / 3.0f, false, "Please wait"},
                          Case{15, 1.0f, true, "Click to view"}, Case{600, 1.0f, true, "Click to view"}}) {
        SCOPED_TRACE(c.secondsAgo);
        // The same box is opened again for each case without being hidden in between, so its
        // display must follow the newly saved date.
        SaveDateSecondsAgo("GetKey", c.secondsAgo);
        Open(box);
        EXPECT_NEAR(box->runProgress->fillAmount, c.fill, 0.01f);
        EXPECT_EQ(box->allowClick, c.allow);
        EXPECT_EQ(box->textStatus->text, c.status);
    }
}

TEST_F(CooldownTest, ACompletedAdvertisementGrantsTwoKeysThenTheCooldownShows) {
    SaveDateSecondsAgo("GetKey", 15);
    Open(box);
    box->ButtonViewAdsClick();
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");
    ASSERT_NE(CloseAdButton(), nullptr) << "the promotion is on screen";
    // 4.9 s are 294 frames and the 0.2 s below add 12, so the reward has to arrive between 4.9 and
    // 5.1 s after the click.
    RunSeconds(4.9f);
    EXPECT_EQ(Modules::totalKey, 3) << "nothing before the end";
    RunSeconds(0.2f);
    EXPECT_EQ(Modules::totalKey, 5);
    EXPECT_EQ(box->textNumMenu->text, "5");
    EXPECT_FALSE(box->allowClick);
    EXPECT_EQ(box->textStatus->text, "Please wait");
    // The reward starts a new cooldown, so the full bar falls back.
    EXPECT_LT(box->runProgress->fillAmount, 0.5f);
    RestartAndLoad();
    EXPECT_EQ(Modules::totalKey, 5);
}

TEST_F(CooldownTest, ASkippedAdvertisementGrantsNothing) {
    SaveDateSecondsAgo("GetKey", 15);
    Open(box);
    box->ButtonViewAdsClick();
    RunSeconds(2.0f);
    ASSERT_NE(CloseAdButton(), nullptr);
    CloseAdButton()->Click();
    // With the 2 s before, this runs past the promotion's full length, so a reward that was only
    // delayed would show up too.
    RunSeconds(6.0f);
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(CloseAdButton(), nullptr);
}

TEST_F(CooldownTest, TheViewButtonBeforeTheCooldownEndsDoesNothing) {
    SaveDateSecondsAgo("GetKey", 5);
    Open(box);
    box->ButtonViewAdsClick();
    EXPECT_EQ(CloseAdButton(), nullptr);
    EXPECT_EQ(Modules::itemBonusViewAds, "");
    EXPECT_EQ(network.shownCount(), 0);
}

TEST_F(CooldownTest, AClockSetBackRestartsTheCooldownAndKeepsTheStock) {
    // Saves 11:30:00, an hour after now, as if the clock had been set back since. The skis date
    // below lies one minute ahead.
    SaveDateSecondsAgo("GetKey", -3600);
    Modules::totalSkis = 4;
    Modules::SaveSkis();
    SaveDateSecondsAgo("GetSkis", -60);
    auto* skis = MakeBox<CooldownSkis>("GetSkisBox");
    Open(box);
    Open(skis);
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Modules::totalSkis, 4);
    EXPECT_EQ(box->runProgress->fillAmount, 0.0f);
    // The future date is overwritten with now; if it were kept, the wait would last the extra hour
    // as well.
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), Device::Now()) << "the cooldown starts again from now";
    RestartAndLoad();
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Modules::totalSkis, 4);
}

TEST_F(CooldownTest, TheHoverboardRewardIsCapped) {
    // One below the limit, so a reward that ignored the limit could be told apart only if it added
    // more than one.
    Modules::totalSkis = Modules::maxHoverboard - 1;
    auto* skis = MakeBox<CooldownSkis>("GetSkisBox");
    SaveDateSecondsAgo("GetSkis", 20);
    Open(skis);
    skis->ButtonViewAdsClick();
    EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
    RunSeconds(5.5f);
    EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
}

}  // namespace
}  // namespace kv::test
