/*
 * Keeps three ad units loaded with the network in use and shows them on request. Each showing asks
 * for the next load when it ends, then tells the caller how it went. The network and unit names
 * are shared by the whole process, and availability is false until Use has set a network.
 */
#include "platform/ads/AdManager.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/Debug.h"

namespace kv {
namespace {
// Not owned: whoever calls Use keeps the network alive while it is set.
AdNetwork* gNetwork = nullptr;
AdUnits gUnits;
}  // namespace

void AdManager::Use(AdNetwork* network, AdUnits units) {
    gNetwork = network;
    gUnits = std::move(units);
    if (!gNetwork) return;
    LoadUnit(gUnits.interstitial, AdFormat::Interstitial);
    LoadUnit(gUnits.rewardedInterstitial, AdFormat::Rewarded);
    LoadUnit(gUnits.rewarded, AdFormat::Rewarded);
}

AdNetwork* AdManager::network() { return gNetwork; }

bool AdManager::IsInterstitialAvailable() { return Ready(gUnits.interstitial); }

void AdManager::ShowInterstitial() {
    if (IsInterstitialAvailable()) ShowAndReload(gUnits.interstitial, AdFormat::Interstitial, nullptr);
}

bool AdManager::IsRewardedInterstitialAvailable() { return Ready(gUnits.rewardedInterstitial); }

void AdManager::ShowRewardedInterstitial(std::function<void()> onEarned) {
    if (!IsRewardedInterstitialAvailable()) return;
    ShowAndReload(gUnits.rewardedInterstitial, AdFormat::Rewarded, [onEarned](AdFinish finish) {
        if (finish == AdFinish::Completed && onEarned) onEarned();
    });
}

bool AdManager::IsRewardedAvailable() { return Ready(gUnits.rewarded); }

void AdManager::ShowRewarded(std::function<void(bool earned)> onEnd) {
    if (!IsRewardedAvailable()) {
        // The caller hears back even when nothing can be shown.
        if (onEnd) onEnd(false);
        return;
    }
    ShowAndReload(gUnits.rewarded, AdFormat::Rewarded, [onEnd](AdFinish finish) {
        if (onEnd) onEnd(finish == AdFinish::Completed);
    });
}

bool AdManager::Ready(const std::string& unit) { return gNetwork && gNetwork->IsReady(unit); }

void AdManager::ShowAndReload(const std::string& unit, AdFormat format, AdShowDone done) {
    // The unit name is captured as a copy, since Use may replace gUnits during the showing.
    // Loading comes before `done`, so a handler that checks availability sees the new load.
    gNetwork->Show(unit, [unit, format, done](AdFinish finish) {
        LoadUnit(unit, format);
        if (done) done(finish);
    });
}

void AdManager::LoadUnit(const std::string& unit, AdFormat format) {
    if (!gNetwork) return;
    gNetwork->Load(unit, format, [unit](bool ok, const std::string& error) {
        if (!ok) Debug::Log("Ad load failed: " + unit + " " + error);
    });
}

}  // namespace kv
