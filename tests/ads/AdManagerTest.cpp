/*
 * Tests the advertisement manager and the promotion network with real panels, by advancing the
 * engine at 60 frames a second and checking callbacks, panel texts and whether units are ready
 * again. The fixture gives AdManager an initialized network with short showings; some tests build
 * their own network instead, and two hand theirs to AdNetworkController to cover its start with
 * and without the advertising asset. TearDown clears both static pointers, because the networks
 * they point to end with the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "ads/AdNetworkController.h"
#include "ads/AdsEd.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/PromotionNetwork.h"
#include "platform/ads/PromotionPanel.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Debug::SetEcho(false);
        network.Initialize("desktop", false, nullptr);
        AdManager::Use(&network);
    }
    void TearDown() override {
        AdManager::Use(nullptr);
        AdNetworkController::network = nullptr;
    }
    // Adding 0.5 rounds to the nearest frame, so 2.6 seconds give 156 frames even if the float
    // product lands just below 156.
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f), kFrame); }
    static Button* CloseButton() { return Button::FindClickable("ButtonCloseAd"); }

    Engine engine;
    // The second value is the rewarded showing in seconds; the countdown texts and the waits in
    // the tests are built around that 5.
    PromotionNetwork network{PromotionSettings{3.0f, 5.0f}};
};

TEST_F(AdManagerTest, NothingIsAvailableWithoutAnInitializedNetwork) {
    PromotionNetwork idle;
    AdManager::Use(&idle);
    EXPECT_FALSE(AdManager::IsInterstitialAvailable());
    EXPECT_FALSE(AdManager::IsRewardedAvailable());
    // Starts empty so that a callback never made differs from one made with false: an empty
    // optional does not equal false.
    std::optional<bool> earned;
    AdManager::ShowRewarded([&](bool e) { earned = e; });
    EXPECT_EQ(earned, false) << "a rewarded offer without an advertisement grants nothing";
    // With no network at all, AdManager still has to answer that nothing is available.
    AdManager::Use(nullptr);
    EXPECT_FALSE(AdManager::IsRewardedInterstitialAvailable());
}

TEST_F(AdManagerTest, ARewardedPanelCountsDownOnTheWallClockAndIsReadyAgainAfterwards) {
    std::optional<bool> earned;
    Time::timeScale = 0.0f;  // shown over a paused game
    AdManager::ShowRewarded([&](bool e) { earned = e; });
    EXPECT_FALSE(AdManager::IsRewardedAvailable()) << "used up while it plays";
    engine.Frame(kFrame);
    auto* panel = GameObject::Find("PromotionPanel")->GetComponent<PromotionPanel>();
    EXPECT_EQ(panel->countdown->text, "5");
    RunSeconds(2.5f);
    // The first frame and 2.5 seconds leave a little under 2.5 of the 5 seconds, which the panel
    // rounds up to 3.
    EXPECT_EQ(panel->countdown->text, "3");
    // Brings the total to just over 5.1 seconds, past the end of the showing, so the panel
    // finishes without a click.
    RunSeconds(2.6f);
    EXPECT_EQ(earned, true);
    EXPECT_EQ(CloseButton(), nullptr);
    EXPECT_TRUE(AdManager::IsRewardedAvailable());
}

TEST_F(AdManagerTest, ClosingEarlyIsASkip) {
    std::optional<bool> earned;
    int interEarned = 0;
    AdManager::ShowRewarded([&](bool e) { earned = e; });
    RunSeconds(1.0f);
    CloseButton()->Click();
    EXPECT_EQ(earned, false);
    // This callback carries no result and stands for an earned reward, so a skip shows only as a
    // count that stays 0.
    AdManager::ShowRewardedInterstitial([&] { ++interEarned; });
    RunSeconds(1.0f);
    CloseButton()->Click();
    // Longer than a whole 5 second showing, so a reward arriving late from the closed panel would
    // still be caught.
    RunSeconds(6.0f);
    EXPECT_EQ(interEarned, 0);
}

TEST_F(AdManagerTest, APanelTakenDownWithItsSceneIsASkipAndTheUnitComesBack) {
    std::optional<bool> earned;
    AdManager::ShowRewarded([&](bool e) { earned = e; });
    engine.Frame(kFrame);
    // Nobody clicks and the time is not up: removing the object must itself end the showing,
    // report false and make the unit available again.
    Destroy(GameObject::Find("PromotionPanel"));
    engine.Frame(kFrame);
    EXPECT_EQ(earned, false);
    EXPECT_TRUE(AdManager::IsRewardedAvailable());
}

TEST_F(AdManagerTest, ShowingAUnitNotLoadedFails) {
    std::optional<AdFinish> finish;
    // The failure has to arrive during the call itself, as no frame runs before the check.
    network.Show("unknown", [&](AdFinish f) { finish = f; });
    EXPECT_EQ(finish, AdFinish::Failed);
}

TEST_F(AdManagerTest, PromotionsComeInTurnWithTheirOwnTexts) {
    PromotionNetwork n{PromotionSettings{1.0f, 1.0f}};
    n.Initialize("desktop", false, nullptr);
    n.SetSource(3, [](int index, AdFormat format) {
        Promotion p;
        p.title = "feature " + std::to_string(index);
        p.note = format == AdFormat::Rewarded ? "reward" : "promotion";
        return p;
    });
    std::vector<std::string> shown;
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Rewarded}) {
        n.Load("u", format, nullptr);
        n.Show("u", nullptr);
        engine.Frame(kFrame);
        Transform* panel = GameObject::Find("PromotionPanel")->transform();
        shown.push_back(panel->FindDeep("Title")->gameObject()->GetComponent<Text>()->text + " / " +
                        panel->FindDeep("Note")->gameObject()->GetComponent<Text>()->text);
        // Outlasts the 1 second panel, so the next round's search by name does not meet the
        // previous one.
        RunSeconds(1.2f);
    }
    // One counter runs across both formats, and with three promotions the fourth showing wraps
    // from index 2 back to 0.
    EXPECT_EQ(shown, (std::vector<std::string>{"feature 0 / promotion", "feature 1 / reward", "feature 2 / promotion",
                                               "feature 0 / reward"}));
}

TEST_F(AdManagerTest, AnInterstitialIsReadyOnlyAfterItsInterval) {
    PromotionSettings settings;
    settings.interstitialIntervalSeconds = 10.0f;
    PromotionNetwork n{settings};
    n.Initialize("desktop", false, nullptr);
    n.Load("i", AdFormat::Interstitial, nullptr);
    n.Load("r", AdFormat::Rewarded, nullptr);
    EXPECT_TRUE(n.IsReady("r")) << "a rewarded unit has no interval";
    EXPECT_FALSE(n.IsReady("i"));
    std::optional<AdFinish> finish;
    n.Show("i", [&](AdFinish f) { finish = f; });
    EXPECT_EQ(finish, AdFinish::Failed) << "not shown before it is ready";
    Time::timeScale = 0.0f;  // the wall clock counts, as under a paused game
    RunSeconds(10.1f);
    EXPECT_TRUE(n.IsReady("i"));
}

TEST_F(AdManagerTest, TheNetworkControllerSetsThePrivacyModeOnceInitialized) {
    PromotionNetwork second;
    // The controller works on this static pointer, so it is set before the component is added.
    AdNetworkController::network = &second;
    GameObject* go = GameObject::Create("AdNetwork");
    go->SetActive(false);
    auto* controller = go->AddComponent<AdNetworkController>();
    go->SetActive(true);
    // The build's identifiers come from the advertising asset.
    ASSERT_NE(AdsEd::Instance(), nullptr);
    EXPECT_EQ(controller->_gameId, AdsEd::Instance()->gameId);
    const std::string r = controller->rewarded;
    EXPECT_EQ(r, AdsEd::Instance()->networkRewarded);
    EXPECT_EQ(AdNetworkController::Instance(), controller);
    EXPECT_TRUE(second.IsInitialized());
    EXPECT_EQ(second.MetaData("privacy", "mode"), "mixed");
    controller->LoadAd();
    EXPECT_TRUE(second.IsReady(r));
    controller->ShowRewarded();
    EXPECT_FALSE(second.IsReady(r));
    // This network runs on the default settings, whose rewarded showing must be over within 5.5
    // seconds.
    RunSeconds(5.5f);
    EXPECT_TRUE(second.IsReady(r)) << "loaded again after a completed showing";
    controller->ShowBanner();
    EXPECT_TRUE(second.bannerShown());
    controller->HideBanner();
    EXPECT_FALSE(second.bannerShown());
}

TEST_F(AdManagerTest, AFailedInitializationIsLoggedOnly) {
    // A build without the advertising asset has no game identifier.
    const std::string empty = ::testing::TempDir() + "/no-ad-asset";
    setenv("KARVOLIN_CONTENT_DIR", empty.c_str(), 1);
    // Changing the variable is not enough by itself; the asset has to be read again from the new
    // folder.
    AdsEd::Reload();
    PromotionNetwork second;
    AdNetworkController::network = &second;
    // Emptied so that the last line checked below comes from this initialization.
    Debug::ClearLines();
    GameObject::Create("AdNetwork")->AddComponent<AdNetworkController>();
    EXPECT_FALSE(second.IsInitialized());
    // The controller sets the privacy mode only once initialization has succeeded, so here it
    // reads as empty.
    EXPECT_EQ(second.MetaData("privacy", "mode"), "");
    ASSERT_FALSE(Debug::Lines().empty());
    EXPECT_EQ(Debug::Lines().back(), "Ad network initialization failed: no game identifier");
    // The environment and the loaded asset are shared by the whole process, so both are put back
    // for the tests that follow.
    unsetenv("KARVOLIN_CONTENT_DIR");
    AdsEd::Reload();
}

}  // namespace
}  // namespace kv
