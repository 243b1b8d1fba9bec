#pragma once
#include "platform/core/Component.h"

namespace kv {

class Collider;

// Added to a coin while a magnet pulls it: flies it to the target, then books it.
class MoveToMagnet final : public Component {
    KV_COMPONENT(MoveToMagnet)
public:
    Ref<GameObject> myMagnet;
    float speedMove = 0.1f;  // per physics step
    float radiusEnd = 0.1f;
    Ref<Transform> oldParent;

    void Start() override;
    void FixedUpdate() override;
    // Puts the coin back on its track, hidden, and removes this record.
    void DestroyMe();

private:
    void Capture();
    void SetColliderEnabled(bool enabled);
};

}  // namespace kv
