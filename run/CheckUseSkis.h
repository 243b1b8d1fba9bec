#pragma once
#include "platform/core/Component.h"

namespace kv {

// On a menu hero: its own board shows under the feet while none is worn and there is stock.
class CheckUseSkis final : public Component {
    KV_COMPONENT(CheckUseSkis)
public:
    Ref<GameObject> boneControllSkis;
    Ref<GameObject> meshShowSkis;

    void FixedUpdate() override;
};

}  // namespace kv
