#pragma once
#include "platform/core/Component.h"

namespace kv {

// The first-bonus box, shown once at the end of the first run; closing it books the run.
class MessageBonusFirst final : public Component {
    KV_COMPONENT(MessageBonusFirst)
public:
    void ButtonCloseBox();

    const MethodTable* Methods() const override;
};

}  // namespace kv
