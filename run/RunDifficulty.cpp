/*
 * Thins out single obstacles early in a run and holds back moving ones.
 */
#include "run/RunDifficulty.h"

#include <algorithm>
#include <cmath>

namespace kv {

float RunDifficulty::Level() const {
    if (fullDistance <= 0.0f) return 1.0f;
    return std::clamp(distance / fullDistance, 0.0f, 1.0f);
}

int RunDifficulty::ShowPercent(int percentShow, float length, bool moving) const {
    if (moving && distance < movingFrom) return 0;
    if (length > kSingleObstacle) return percentShow;
    // With startShare 0.4 and half the distance run, the share is 0.7, so 50 percent becomes 35.
    const float share = startShare + (1.0f - startShare) * Level();
    return static_cast<int>(std::lround(static_cast<float>(percentShow) * std::clamp(share, 0.0f, 1.0f)));
}

}  // namespace kv
