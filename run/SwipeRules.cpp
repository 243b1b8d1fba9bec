/*
 * Turns finger movement into a swipe direction and fits pixel distances to the screen size.
 */
#include "run/SwipeRules.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "state/Modules.h"

namespace kv {

int SwipeRules::SensitivityOffset(int sensitivity) {
    // 0 gives +10 and 100 gives -10, so a higher sensitivity asks for shorter swipes.
    return Mathf::RoundToInt(static_cast<float>(50 - sensitivity) / 5.0f);
}

Vector2 SwipeRules::Thresholds(float minSwipeDistX, float minSwipeDistY, int screenWidth, int screenHeight) {
    const Vector2 reference = Modules::KTCScenes;
    return {minSwipeDistX * static_cast<float>(screenWidth) / reference.x,
            minSwipeDistY * static_cast<float>(screenHeight) / reference.y};
}

std::string SwipeRules::Direction(const Vector2& delta, const Vector2& thresholds) {
    const float ax = std::fabs(delta.x);
    const float ay = std::fabs(delta.y);
    if (ax <= ay) {
        // Only the longer axis is tested: (30, -50) with thresholds (20, 60) gives "", although 30
        // is past its own limit.
        if (ay <= thresholds.y) return "";
        return delta.y > 0.0f ? "up" : "down";
    }
    if (ax <= thresholds.x) return "";
    return delta.x > 0.0f ? "right" : "left";
}

float SwipeRules::DoubleTapRadius(int screenWidth) {
    return static_cast<float>(screenWidth) / Modules::KTCScenes.x * 10.0f;
}

}  // namespace kv
