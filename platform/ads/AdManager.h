#pragma once
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace kv {

class AdNetwork;

struct AdUnits {
    std::string interstitial = "promo-interstitial";
    std::string rewardedInterstitial = "promo-rewarded-interstitial";
    std::string rewarded = "promo-rewarded";
};

// The game's advertising manager: interstitials, rewarded interstitials and rewarded videos of
// the network in use, each loaded again after it was shown. Without a network nothing is ever
// available, so offers quietly do nothing.
class AdManager {
public:
    // Starts using a network (null stops) and loads every unit.
    static void Use(AdNetwork* network, AdUnits units = AdUnits());
    static AdNetwork* network();

    static bool IsInterstitialAvailable();
    static void ShowInterstitial();
    static bool IsRewardedInterstitialAvailable();
    // `onEarned` runs only when the player watched to the end.
    static void ShowRewardedInterstitial(std::function<void()> onEarned);
    static bool IsRewardedAvailable();
    // `onEnd` gets true when the reward was earned, false when skipped or failed.
    static void ShowRewarded(std::function<void(bool earned)> onEnd);

private:
    static bool Ready(const std::string& unit);
    static void ShowAndReload(const std::string& unit, AdFormat format, AdShowDone done);
    static void LoadUnit(const std::string& unit, AdFormat format);
};

}  // namespace kv
