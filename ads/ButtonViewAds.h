#pragma once
#include <string>

#include "platform/core/Component.h"

namespace kv {

class GameObject;

// The control of a rewarded offer: a click lets the offering behaviour set its reward tag, shows a
// rewarded advertisement, and hands how it ended to that behaviour's reward operation. Without an
// advertisement ready the offer only sets its tag and nothing is granted.
class ButtonViewAds final : public Component {
    KV_COMPONENT(ButtonViewAds)
public:
    Ref<GameObject> target;
    std::string offerMethod;                   // "" when the offer has nothing to do first
    std::string rewardMethod = "CallReward";   // called with true when watched to the end, else false

    void Click();

    const MethodTable* Methods() const override;
};

}  // namespace kv
