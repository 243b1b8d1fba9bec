#pragma once
#include "platform/core/Component.h"

namespace kv {

// On the main page root: the track is drawn only while the main page is shown.
class CheckActiveMain final : public Component {
    KV_COMPONENT(CheckActiveMain)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kv
