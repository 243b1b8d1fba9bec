/*
 * Blends the two colours by position: at offset 0.25, fraction 0.75 gives an even mix.
 */
#include "platform/ui/Gradient.h"

#include <algorithm>

namespace kv {

Color Gradient::ColorAt(float fraction) const {
    const float t = std::clamp(fraction - Offset, 0.0f, 1.0f);
    return glm::mix(EndColor, StartColor, t);
}

}  // namespace kv
