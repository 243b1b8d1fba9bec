#pragma once
#include "platform/core/Component.h"

namespace kv {

// Not enough keys for a continue: try again after getting keys, or let the run end.
class MessageBuyKeys final : public Component {
    KV_COMPONENT(MessageBuyKeys)
public:
    void StartShowMessage();
    void ButtonApply();
    void ButtonCancel();

    const MethodTable* Methods() const override;
};

}  // namespace kv
