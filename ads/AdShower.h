#pragma once
#include "platform/core/Component.h"

namespace kv {

// Shows an interstitial when its object is created, if one is ready.
class AdShower final : public Component {
    KV_COMPONENT(AdShower)
public:
    void Start() override;
};

}  // namespace kv
