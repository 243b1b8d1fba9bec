#pragma once
#include "platform/core/Component.h"

namespace kv {

// Turns its object about its own z axis at a steady rate, in step with physics.
class RotateQuads final : public Component {
    KV_COMPONENT(RotateQuads)
public:
    float speedRotate = 100.0f;  // degrees per second

    void FixedUpdate() override;
};

}  // namespace kv
