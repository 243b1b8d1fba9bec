/*
 * Start asks once; an interstitial that becomes ready later is not shown.
 */
#include "ads/AdShower.h"

#include "platform/ads/AdManager.h"

namespace kv {

void AdShower::Start() {
    if (AdManager::IsInterstitialAvailable()) AdManager::ShowInterstitial();
}

}  // namespace kv
