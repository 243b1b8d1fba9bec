#pragma once
#include "platform/ads/Promotion.h"

namespace kv {

// The game's advertising, placed before every scene: the promotion networks behind the
// advertising manager and the second-network adapter on one object kept across scene loads.
class GameAds {
public:
    static constexpr const char* kObjectName = "AdManager";
    static constexpr int kPromotionCount = 5;

    // Once per process; later calls find the kept object and do nothing.
    static void Place();
    // An object of the scene being built that shows an interstitial as it starts, when one is ready.
    static void ShowOnEntry();
    // The game's own promotions (shop, heroes, online race, missions, tournament) in the player's
    // current language.
    static Promotion PromotionFor(int index, AdFormat format);
};

}  // namespace kv
