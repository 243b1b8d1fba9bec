#pragma once
#include "platform/core/Component.h"

namespace kv {

// Not enough keys for a continue: try again after getting keys (bought, or earned by watching an
// advertisement), or let the run end.
class MessageBuyKeys final : public Component {
    KV_COMPONENT(MessageBuyKeys)
public:
    void StartShowMessage();
    void ButtonApply();
    void ButtonCancel();
    // The earn offer: tags the reward as keys; the advertisement's end reaches CallReward.
    void ButtonViewAdsClick();
    void CallReward(bool earned);

    const MethodTable* Methods() const override;
};

}  // namespace kv
