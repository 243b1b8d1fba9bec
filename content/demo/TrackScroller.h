#pragma once
#include "platform/core/Component.h"

namespace kv {

// Moves its children towards the camera and sends each one that passed behind it to the far end,
// so a few segments make an endless track. Pickups (objects tagged "Pickup") that reach the hero's
// lane at z = 0 are taken and come back when their segment goes round again.
class TrackScroller final : public Component {
    KV_COMPONENT(TrackScroller)
public:
    float speed = 12.0f;
    float segmentLength = 20.0f;
    float behind = -30.0f;  // a segment whose z falls below this moves to the end
    float heroLaneHalfWidth = 1.2f;
    void Update() override;

private:
    void TakePickups(Transform* segment);
    static void RestorePickups(Transform* segment);
};

}  // namespace kv
