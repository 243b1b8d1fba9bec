/*
 * Feeds one scene component's advertising requests to the installed network and logs what fails.
 * Awake copies the unit identifiers from AdsEd, OnEnable starts the network, and the loading and
 * showing methods then pass the stored identifiers on. Awake has to run first, because OnEnable
 * reads the game identifier it fills in. Without a network the loading and showing methods return
 * without effect.
 */
#include "ads/AdNetworkController.h"

#include "ads/AdsEd.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Debug.h"

namespace kv {
namespace {
Ref<AdNetworkController> gInstance;
}  // namespace

AdNetworkController* AdNetworkController::Instance() { return gInstance.get(); }

// The first controller to wake stays the shared instance, yet a later one still fills its own
// fields. Without an AdsEd asset the fields keep the values they had.
void AdNetworkController::Awake() {
    if (!gInstance) gInstance = this;
    const AdsEd* ed = AdsEd::Instance();
    if (!ed) return;
    interstitial = ed->networkInterstitial;
    rewarded = ed->networkRewarded;
    banner = ed->networkBanner;
    _androidGameId = ed->gameId;
    _testMode = ed->isTest;
}

void AdNetworkController::OnEnable() {
    // Desktop builds take the Android identifier, as every non-iOS device does.
    _gameId = _androidGameId;
    if (!network) return;
    Ref<AdNetworkController> self = this;
    // The answer may come after this controller is gone, so the callback tests self before it
    // reports.
    network->Initialize(_gameId, _testMode, [self](bool ok, const std::string& error) {
        if (self) self->OnInitialized(ok, error);
    });
    network->SetBannerPosition(_bannerPosition);
}

void AdNetworkController::OnDestroy() {
    // A duplicate being destroyed leaves the registered controller in place.
    if (gInstance.get() == this) gInstance = nullptr;
}

void AdNetworkController::OnInitialized(bool ok, const std::string& error) {
    if (!ok) {
        Debug::Log("Ad network initialization failed: " + error);
        return;
    }
    network->SetMetaData("privacy", "mode", "mixed");
}

void AdNetworkController::LoadAd() {
    if (!network) return;
    network->Load(interstitial, AdFormat::Interstitial,
                  [](bool ok, const std::string& e) { LogOnFailure("interstitial load", ok, e); });
    network->Load(rewarded, AdFormat::Rewarded,
                  [](bool ok, const std::string& e) { LogOnFailure("rewarded load", ok, e); });
    network->LoadBanner(banner, [](bool ok, const std::string& e) { LogOnFailure("banner", ok, e); });
}

void AdNetworkController::ShowInterstitial() { Show(interstitial); }

void AdNetworkController::ShowRewarded() { Show(rewarded); }

// The kind of advertisement is told by comparing the unit with rewarded, so the two identifiers
// have to differ. An interstitial, or a rewarded one that was not completed, is not loaded again
// here; that takes another LoadAd.
void AdNetworkController::Show(const std::string& unit) {
    if (!network) return;
    const bool isRewarded = unit == rewarded;
    Ref<AdNetworkController> self = this;
    network->Show(unit, [self, isRewarded](AdFinish finish) {
        if (finish == AdFinish::Failed) Debug::Log("Ad show failed");
        // Ready for the next time; rewards are paid by the control that offered them.
        if (self && isRewarded && finish == AdFinish::Completed)
            network->Load(self->rewarded, AdFormat::Rewarded,
                          [](bool ok, const std::string& e) { LogOnFailure("rewarded load", ok, e); });
    });
}

void AdNetworkController::ShowBanner() {
    if (network) network->ShowBanner(banner);
}

void AdNetworkController::HideBanner() {
    if (network) network->HideBanner();
}

// The label completes the sentence: "rewarded load" is logged as "Ad rewarded load failed: " and
// the error.
void AdNetworkController::LogOnFailure(const char* what, bool ok, const std::string& error) {
    if (!ok) Debug::Log(std::string("Ad ") + what + " failed: " + error);
}

const MethodTable* AdNetworkController::Methods() const {
    static const MethodTable t = MethodTable::Of<AdNetworkController>()
                                     .Add("LoadAd", &AdNetworkController::LoadAd)
                                     .Add("ShowInterstitial", &AdNetworkController::ShowInterstitial)
                                     .Add("ShowRewarded", &AdNetworkController::ShowRewarded)
                                     .Add("ShowBanner", &AdNetworkController::ShowBanner)
                                     .Add("HideBanner", &AdNetworkController::HideBanner);
    return &t;
}

}  // namespace kv
