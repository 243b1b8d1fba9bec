#pragma once
#include <string>

#include "platform/ads/AdManager.h"
#include "platform/ads/Promotion.h"
#include "platform/ads/PromotionNetwork.h"

namespace kv {

class AdNetwork;

// The desktop's advertising: one promotion network behind the advertising manager and one for the
// game's second-network adapter, both living for the whole process so that every scene (and a
// panel showing while a scene is replaced) reaches the same ones.
class PromotionAds {
public:
    struct Config {
        std::string gameId;
        bool testMode = false;
        PromotionSettings settings;
        int promotionCount = 0;
        PromotionSource source;
        AdUnits units;
    };

    // Makes the networks on first use and hands the main one to the advertising manager (again,
    // should the manager have been given another); the promotions are taken over every time. False when the network would not
    // start (no game identifier): the manager then has nothing to show.
    static bool Install(Config config);
    static bool installed();
    static PromotionNetwork* Main();
    static PromotionNetwork* Second();
};

}  // namespace kv
