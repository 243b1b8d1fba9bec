#pragma once
#include "platform/core/Component.h"

namespace kv {

// Turns its object about a local axis, or bobs it up and down, at a steady pace.
class Spinner final : public Component {
    KV_COMPONENT(Spinner)
public:
    Vector3 degreesPerSecond{0.0f, 180.0f, 0.0f};
    float bobHeight = 0.0f;
    float bobSpeed = 0.0f;  // cycles per second
    void Start() override;
    void Update() override;

private:
    Vector3 rest_{0.0f};
};

}  // namespace kv
