#pragma once
#include "platform/core/Component.h"

namespace kv {

// A full-screen transition panel: opens when created and gets out of the way after timeRun.
class RunEffectPanel final : public Component {
    KV_COMPONENT(RunEffectPanel)
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    void Awake() override;
    void CallClose();
    void HidePanel();

    const MethodTable* Methods() const override;
};

}  // namespace kv
