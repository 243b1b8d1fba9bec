#pragma once
#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"

namespace kv {

// The scene's directional light: it shines along its object's forward axis. Ambient light comes
// from the sky above and the ground below and is blended by how a surface faces.
class Light final : public Component {
    KV_COMPONENT(Light)
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambientSky{0.55f, 0.6f, 0.7f, 1.0f};
    Color ambientGround{0.35f, 0.32f, 0.3f, 1.0f};

    // The first enabled light, or null.
    static Light* main() {
        auto& v = ComponentList<Light>::items();
        return v.empty() ? nullptr : v.front();
    }
    void OnEnable() override { ComponentList<Light>::Add(this); }
    void OnDisable() override { ComponentList<Light>::Remove(this); }
    void OnDestroy() override { ComponentList<Light>::Remove(this); }
    ListSlot listSlot;
};

}  // namespace kv
