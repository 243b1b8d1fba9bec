/*
 * Writes the shared RenderSettings each frame from absolute time, so bend and sky angle depend on
 * the clock and not on the frame rate.
 */
#include "content/demo/WorldSway.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"

namespace kv {

void WorldSway::Update() {
    const float t = static_cast<float>(Time::time);
    auto& bend = RenderSettings::bend;
    // The 0.9 radian offset starts the sway off centre: at t = 0 the defaults give 1.2 * sin(0.9),
    // about 0.94.
    bend.horizontalBend = horizontalAmplitude * std::sin(t / period * 6.2831853f + 0.9f);
    bend.verticalBend = verticalBend;
    if (RenderSettings::sky.material) RenderSettings::sky.material->rotation = t * skyDegreesPerSecond;
}

}  // namespace kv
