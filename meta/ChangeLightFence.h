#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Material;
class MeshRenderer;

// A signal lamp: red, then green, then yellow (when it has one), then red again, each light held
// for a random time.
class ChangeLightFence final : public Component {
    KV_COMPONENT(ChangeLightFence)
public:
    std::shared_ptr<Material> lightRed, lightGreen, lightYellow;
    Vector2 timeChange{5.0f, 10.0f};
    bool lightRedNow = true;
    bool lightYellowNow = false;
    Ref<MeshRenderer> myMesh;

    void Start() override;
    void ChangeLight();

    const MethodTable* Methods() const override;

private:
    void Show(const std::shared_ptr<Material>& light);
    void Schedule();
};

}  // namespace kv
