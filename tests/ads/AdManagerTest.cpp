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
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f), kFrame); }
    static Button* CloseButton() { return Button::FindClickable("ButtonCloseAd"); }

    Engine engine;
    PromotionNetwork network{PromotionSettings{3.0f, 5.0f, false}};
};

TEST_F(AdManagerTest, NothingIsAvailableWithoutAnInitializedNetwork) {
    PromotionNetwork idle;
    AdManager::Use(&idle);
    EXPECT_FALSE(AdManager::IsInterstitialAvailable());
    EXPECT_FALSE(AdManager::IsRewardedAvailable());
    std::optional<bool> earned;
    AdManager::ShowRewarded([&](bool e) { earned = e; });
    EXPECT_EQ(earned, false) << "a rewarded offer without an advertisement grants nothing";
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
    EXPECT_EQ(panel->countdown->text, "3");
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
    AdManager::ShowRewardedInterstitial([&] { ++interEarned; });
    RunSeconds(1.0f);
    CloseButton()->Click();
    RunSeconds(6.0f);
    EXPECT_EQ(interEarned, 0);
}

TEST_F(AdManagerTest, ShowingAUnitNotLoadedFails) {
    std::optional<AdFinish> finish;
    network.Show("unknown", [&](AdFinish f) { finish = f; });
    EXPECT_EQ(finish, AdFinish::Failed);
}

TEST_F(AdManagerTest, ConsentDecidesWhetherPromotionsChange) {
    struct Case {
        bool consent;
        std::vector<std::string> titles;
    };
    for (const Case& c : {Case{false, {"first", "first"}}, Case{true, {"first", "second"}}}) {
        PromotionNetwork n{PromotionSettings{1.0f, 1.0f, c.consent}};
        n.Initialize("desktop", false, nullptr);
        n.SetSource(2, [](int index, AdFormat) {
            Promotion p;
            p.title = index == 0 ? "first" : "second";
            return p;
        });
        std::vector<std::string> titles;
        for (int i = 0; i < 2; ++i) {
            n.Load("u", AdFormat::Interstitial, nullptr);
            n.Show("u", nullptr);
            engine.Frame(kFrame);
            GameObject* panel = GameObject::Find("PromotionPanel");
            titles.push_back(panel->transform()->FindDeep("Title")->gameObject()->GetComponent<Text>()->text);
            RunSeconds(1.2f);
        }
        EXPECT_EQ(titles, c.titles) << "consent " << c.consent;
    }
}

TEST_F(AdManagerTest, TheNetworkControllerSetsThePrivacyModeOnceInitialized) {
    PromotionNetwork second;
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
    AdsEd::Reload();
    PromotionNetwork second;
    AdNetworkController::network = &second;
    Debug::ClearLines();
    GameObject::Create("AdNetwork")->AddComponent<AdNetworkController>();
    EXPECT_FALSE(second.IsInitialized());
    EXPECT_EQ(second.MetaData("privacy", "mode"), "");
    ASSERT_FALSE(Debug::Lines().empty());
    EXPECT_EQ(Debug::Lines().back(), "Ad network initialization failed: no game identifier");
    unsetenv("KARVOLIN_CONTENT_DIR");
    AdsEd::Reload();
}

}  // namespace
}  // namespace kv
