#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;

// Dresses its object with a copy of a model when created.
class AddChangeMesh final : public Component {
    KV_COMPONENT(AddChangeMesh)
public:
    Ref<GameObject> objectCheck;

    void Awake() override;
};

}  // namespace kv
