/*
 * Checks the swipe arithmetic on worked numbers, from sensitivity to thresholds to a direction,
 * and the double-tap radius. The functions are static and need no engine or scene.
 */
#include <gtest/gtest.h>

#include "run/SwipeRules.h"

namespace kv {
namespace {

TEST(SwipeRules, ThresholdsOfTheWorkedExampleOnAFullHdPortraitScreen) {
    // Sensitivity 60 gives -2, so authored is 48; the expected thresholds are 48 times 2.25 across
    // and 48 times 2.4 down.
    const float authored = 50.0f + static_cast<float>(SwipeRules::SensitivityOffset(60));
    const Vector2 t = SwipeRules::Thresholds(authored, authored, 1080, 1920);
    EXPECT_FLOAT_EQ(t.x, 108.0f);
    EXPECT_FLOAT_EQ(t.y, 115.2f);
}

TEST(SwipeRules, SensitivityOffsetRoundsAFifthOfTheDistanceFromFifty) {
    struct Case { int sensitivity; int offset; };
    // Rounds to the nearest whole number: 57 gives -1.4 and so -1, 63 gives -2.6 and so -3.
    for (const Case c : {Case{60, -2}, Case{50, 0}, Case{0, 10}, Case{100, -10}, Case{57, -1}, Case{43, 1},
                         Case{62, -2}, Case{63, -3}, Case{38, 2}})
        EXPECT_EQ(SwipeRules::SensitivityOffset(c.sensitivity), c.offset) << "sensitivity " << c.sensitivity;
}

TEST(SwipeRules, DirectionNeedsMoreThanTheThresholdAndTreatsDiagonalsAsVertical) {
    const Vector2 t{108.0f, 115.2f};
    struct Case { Vector2 delta; const char* direction; };
    // Exactly 108 is no swipe. (200, 200) passes both thresholds and counts as up, while (112,
    // 111) passes only the horizontal one and counts as right.
    for (const Case c : {Case{{108.0f, 0.0f}, ""}, Case{{108.5f, 0.0f}, "right"}, Case{{-109.0f, 20.0f}, "left"},
                         Case{{0.0f, 115.2f}, ""}, Case{{0.0f, 116.0f}, "up"}, Case{{10.0f, -120.0f}, "down"},
                         Case{{200.0f, 200.0f}, "up"}, Case{{-200.0f, -200.0f}, "down"},
                         Case{{112.0f, 111.0f}, "right"}, Case{{0.0f, 0.0f}, ""}})
        EXPECT_EQ(SwipeRules::Direction(c.delta, t), c.direction) << c.delta.x << ", " << c.delta.y;
}

TEST(SwipeRules, DoubleTapRadiusIsAFortyEighthOfTheScreenWidth) {
    EXPECT_FLOAT_EQ(SwipeRules::DoubleTapRadius(1080), 22.5f);
    EXPECT_FLOAT_EQ(SwipeRules::DoubleTapRadius(480), 10.0f);
}

}  // namespace
}  // namespace kv
