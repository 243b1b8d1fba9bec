/*
 * Each frame Update slides every child segment down z, moves those past `behind` to the far end,
 * and then either restores or takes the pickups of that segment. The pickup's active flag is the
 * only record that it was taken.
 */
#include "content/demo/TrackScroller.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kv {

void TrackScroller::Update() {
    const float total = segmentLength * static_cast<float>(transform()->childCount());
    for (Transform* segment : transform()->children()) {
        Vector3 p = segment->localPosition();
        p.z -= speed * Time::deltaTime;
        const bool wrapped = p.z < behind;
        // Adding the full track length keeps the overshoot, so spacing holds: with five segments
        // of 20, z = -30.2 becomes 69.8, not a flat 70.
        if (wrapped) p.z += total;
        segment->SetLocalPosition(p);
        if (wrapped)
            RestorePickups(segment);
        else
            TakePickups(segment);
    }
}

void TrackScroller::TakePickups(Transform* segment) {
    for (Transform* child : segment->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->tag() != "Pickup") continue;
        const Vector3 p = child->position();
        // Uses position() rather than localPosition(), because a pickup's offset inside its
        // segment says nothing about reaching z = 0.
        if (p.z < 0.0f && std::abs(p.x) < heroLaneHalfWidth) go->SetActive(false);
    }
}

void TrackScroller::RestorePickups(Transform* segment) {
    for (Transform* child : segment->children())
        if (child->gameObject()->tag() == "Pickup") child->gameObject()->SetActive(true);
}

}  // namespace kv
