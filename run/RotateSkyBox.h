#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace kv {

class Material;

// Turns the sky slowly, except at the lowest effects level.
class RotateSkyBox final : public Component {
    KV_COMPONENT(RotateSkyBox)
public:
    std::shared_ptr<Material> myMatSky;
    float speed = 1.0f;  // degrees per second

    void Update() override;
};

}  // namespace kv
