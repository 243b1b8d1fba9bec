#pragma once
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"

namespace kv {

// A fake ground shadow under the hero: a clone of `fakeShadow` kept on the ground below
// `pointRaycast` while the run page or the high-score page shows.
class ShadowFixed final : public Component {
    KV_COMPONENT(ShadowFixed)
public:
    Ref<GameObject> fakeShadow;
    Ref<GameObject> pointRaycast;
    unsigned colliderAllow = Layers::Mask(Layers::Terrain) | Layers::Mask(Layers::Barrier);
    Ref<GameObject> shadowShow;
    bool hit = false;

    void LateUpdate() override;
    void RemoveShadow();
    void SetActiveShadow(bool value);

private:
    void PlaceShadow(const Vector3& point);
    Transform* ShadowParent() const;
};

}  // namespace kv
