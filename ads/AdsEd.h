#pragma once
#include <memory>
#include <string>

namespace kv {

// The advertising identifiers of the build, read from the resource "AdEditor" (ads/AdEditor.json
// in the content folder). Identifiers are build settings, never fixed in code.
class AdsEd {
public:
    struct Levels {
        std::string high, mid, low;
    };

    std::string androidAppId, iosAppId;
    Levels banner, largeBanner, interstitial;
    std::string rewarded;
    std::string gameId, networkInterstitial, networkRewarded, networkBanner;
    bool isTest = false;
    // The desktop promotion network: how long a panel counts down, and how long after one
    // interstitial the next is ready.
    float interstitialSeconds = 3.0f, rewardedSeconds = 5.0f, interstitialIntervalSeconds = 60.0f;

    // The shared asset, loaded on first use; null when the build has none.
    static const AdsEd* Instance();
    // Reads an asset from a JSON text; null when it is not a JSON object.
    static std::unique_ptr<AdsEd> FromJson(const std::string& text);
    // Forgets the shared asset so the next Instance reads it again (tests).
    static void Reload();
};

}  // namespace kv
