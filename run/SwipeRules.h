#pragma once
#include <string>

#include "platform/core/Math.h"

namespace kv {

// The arithmetic of the run screen's touch input, in screen pixels. Thresholds are authored for
// the 480 x 800 reference screen and scale with the real one.
class SwipeRules {
public:
    // What the sensitivity setting adds to the authored thresholds: round((50 - s) / 5), so the
    // default 60 lowers them by 2.
    static int SensitivityOffset(int sensitivity);
    // (horizontal, vertical) swipe thresholds in pixels of a screen of this size.
    static Vector2 Thresholds(float minSwipeDistX, float minSwipeDistY, int screenWidth, int screenHeight);
    // "left", "right", "up", "down", or "" while the finger has not gone far enough. An exact
    // diagonal counts as vertical; y grows upwards.
    static std::string Direction(const Vector2& delta, const Vector2& thresholds);
    // Two taps closer than this many pixels are a double tap.
    static float DoubleTapRadius(int screenWidth);
};

}  // namespace kv
