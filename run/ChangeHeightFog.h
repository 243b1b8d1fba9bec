#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace kv {

class Material;

// On the main camera: the authored fog and city backdrop. The balloon flight switches it on and
// the landing off; the fog keeps its authored look throughout.
class ChangeHeightFog final : public Component {
    KV_COMPONENT(ChangeHeightFog)
public:
    float maxHeight = 50.0f;
    Vector2 fogOrigin{70.0f, 130.0f};
    Vector2 fogMinValue{0.0f, 30.0f};
    std::shared_ptr<Material> matBGFakeCity;
    Color colorOrigin{1.0f};

    void ResetValue() {}

    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<ChangeHeightFog>().Add("ResetValue", &ChangeHeightFog::ResetValue);
        return &t;
    }
};

}  // namespace kv
