#pragma once
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace kv {

class AdNetwork;

// The game's adapter of the second advertising network. Its operations are bound to controls;
// it grants no reward itself.
class AdNetworkController final : public Component {
    KV_COMPONENT(AdNetworkController)
public:
    std::string interstitial, rewarded, banner;
    std::string _androidGameId, _iOSGameId, _gameId;
    bool _testMode = false;
    BannerPosition _bannerPosition = BannerPosition::TopCenter;
    // The network in use; the platform layer installs it before the scene is built.
    static inline AdNetwork* network = nullptr;

    static AdNetworkController* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowInterstitial();
    void ShowRewarded();
    void ShowBanner();
    void HideBanner();

    const MethodTable* Methods() const override;

private:
    void OnInitialized(bool ok, const std::string& error);
    void Show(const std::string& unit);
    static void LogOnFailure(const char* what, bool ok, const std::string& error);
};

}  // namespace kv
