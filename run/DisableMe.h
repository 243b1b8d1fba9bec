#pragma once
#include "platform/core/Component.h"

namespace kv {

// Lets an animation hide the object it plays on.
class DisableMe final : public Component {
    KV_COMPONENT(DisableMe)
public:
    void DisableObjects();

    const MethodTable* Methods() const override;
};

}  // namespace kv
