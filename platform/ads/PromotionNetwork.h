#pragma once
#include <map>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Promotion.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;

struct PromotionSettings {
    float interstitialSeconds = 3.0f;
    float rewardedSeconds = 5.0f;
    // An interstitial unit is ready this long (wall clock) after its load, as a network fills it
    // again only after a while: the pause and settings boxes show one at most this often.
    float interstitialIntervalSeconds = 0.0f;
};

// The desktop advertising network: the game's own full-screen promotion panels for interstitial
// and rewarded units and a strip for the banner, reporting their end as a network would.
class PromotionNetwork final : public AdNetwork {
public:
    explicit PromotionNetwork(PromotionSettings settings = {}) : settings_(settings) {}
    ~PromotionNetwork() override;

    void Initialize(const std::string& gameId, bool testMode, AdDone done) override;
    bool IsInitialized() const override { return initialized_; }
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;

    void Load(const std::string& unit, AdFormat format, AdDone done) override;
    bool IsReady(const std::string& unit) const override;
    void Show(const std::string& unit, AdShowDone done) override;

    void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void LoadBanner(const std::string& unit, AdDone done) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner() override;

    // The game's promotions; without a source a panel shows only its countdown.
    void SetSource(int count, PromotionSource source);

    // "" when never set.
    std::string MetaData(const std::string& category, const std::string& key) const;
    bool testMode() const { return testMode_; }
    bool bannerShown() const;
    int shownCount() const { return shown_; }
    const PromotionSettings& settings() const { return settings_; }

private:
    // Which promotion a showing gets: each in turn, the same order for every player (nothing is
    // chosen from a player's play).
    int PickPromotion() const;
    GameObject* BuildPanel(AdFormat format, int promotion) const;

    PromotionSettings settings_;
    bool initialized_ = false;
    bool testMode_ = false;
    struct Loaded {
        AdFormat format;
        double readyAt;  // unscaled time
    };
    std::map<std::string, Loaded> loaded_;
    int promotionCount_ = 0;
    PromotionSource source_;
    std::map<std::string, std::string> metaData_;
    std::string bannerUnit_;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    Ref<GameObject> banner_;
    int shown_ = 0;
};

}  // namespace kv
