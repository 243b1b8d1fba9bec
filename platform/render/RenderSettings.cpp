#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace kv {

// The vertex shader computes the same offset; culling uses this one.
Vector3 RenderSettings::Bend(const Vector3& world, const Vector3& camera) {
    if (!bend.enabled) return world;
    const float dz = world.z - camera.z;
    const float dx = std::max(dz - bend.horizontalBias, 0.0f);
    const float dy = std::max(dz - bend.verticalBias, 0.0f);
    return world + Vector3(bend.horizontalBend * dx * dx, bend.verticalBend * dy * dy, 0.0f) * 0.001f;
}

}  // namespace kv
