/*
 * Turns a click into two messages to the target, one before the advertisement and one with its
 * outcome.
 */
#include "ads/ButtonViewAds.h"

#include "platform/ads/AdManager.h"
#include "platform/core/GameObject.h"

namespace kv {

void ButtonViewAds::Click() {
    if (!target) return;
    if (!offerMethod.empty()) target->TrySendMessage(offerMethod);
    if (!AdManager::IsRewardedAvailable()) return;
    Ref<GameObject> owner = target;
    // The callback holds copies of the target and the method name, so it does not need this button
    // when the advertisement ends.
    const std::string reward = rewardMethod;
    AdManager::ShowRewarded([owner, reward](bool earned) {
        // A page closed meanwhile does not answer, so it grants nothing.
        if (owner) owner->TrySendMessage(reward, earned);
    });
}

const MethodTable* ButtonViewAds::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonViewAds>().Add("Click", &ButtonViewAds::Click);
    return &t;
}

}  // namespace kv
