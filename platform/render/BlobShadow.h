#pragma once
#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"

namespace kv {

// A soft dark disc lying flat at its object's position, the cheap stand-in for a cast shadow.
// Place the object on the ground a little above it.
class BlobShadow final : public Component {
    KV_COMPONENT(BlobShadow)
public:
    float size = 1.0f;      // diameter in world units (times the object's scale)
    float length = 0.0f;    // along the object's z, when longer than wide (a train); 0: round
    float opacity = 0.45f;

    static const std::vector<BlobShadow*>& all() { return ComponentList<BlobShadow>::items(); }
    void OnEnable() override { ComponentList<BlobShadow>::Add(this); }
    void OnDisable() override { ComponentList<BlobShadow>::Remove(this); }
    void OnDestroy() override { ComponentList<BlobShadow>::Remove(this); }
    ListSlot listSlot;
};

}  // namespace kv
