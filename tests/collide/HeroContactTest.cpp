/*
 * Checks the rules that turn a single touch on the hero into a side: landing, left, right, head-on
 * or slowing. No engine or scene is needed, because `TouchOf` builds plain values from a named
 * table row and `HeroContact::Classify` is called on them, with obstacle data or with null for
 * track and scenery. The edge tests go to `ByPoint` directly to pin the exact limits of the lane
 * and height tests, and `Of` is checked for reading obstacle data from the component.
 */
#include "run/HeroContact.h"

#include <cctype>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "run/BarrierInformation.h"

namespace kv::test {
namespace {

using Side = TypeCollider;
using Kind = HeroContact::Barrier;

// Where on the hero's collision volume the last point lies (its own space; the centre is 0).
enum class At { feet, lowBody, leftSide, rightSide, centre, noPoint };

// The rows fill this by position and four of the fields are neighbouring bools, so swapping or
// inserting one would still compile but change what the rows mean.
struct Case {
    const char* name;
    std::optional<Kind> touched;  // empty: track or scenery without obstacle data
    At at;
    bool sameLane = true;     // the touched volume stands in the hero's lane
    bool ahead = true;        // it is ahead of the hero along z
    bool tall = false;        // its top is far above the touch
    bool rolling = false;
    Side expected = Side::front;
};

// Turns a row's words into numbers. The lane is at x = 5 rather than 0, so a comparison with the
// world's centre instead of the lane would fail: 5.4 is 0.4 from the lane, while 10 is 5 away from
// it.
HeroContact::Touch TouchOf(const Case& c) {
    HeroContact::Touch t;
    t.hasPoint = c.at != At::noPoint;
    t.heroZ = 0.0f;
    t.laneX = 5.0f;
    t.rolling = c.rolling;
    t.otherPosition = {c.sameLane ? 5.4f : 10.0f, c.tall ? 2.0f : 0.5f, c.ahead ? 1.0f : -1.0f};
    t.otherHeight = c.tall ? 4.0f : 1.0f;  // top at 4 or at 1
    // The heights are picked around the two feet levels, -0.4 when running and -0.1 when rolling.
    // Feet at -0.9 are below both, and the low body at -0.2 lies between them, so it lands only
    // during a roll. Without a point the local position stays at its default.
    switch (c.at) {
        case At::feet: t.localPoint = {0.0f, -0.9f, 0.2f}; break;
        case At::lowBody: t.localPoint = {0.0f, -0.2f, 0.2f}; break;
        case At::leftSide: t.localPoint = {-0.3f, 0.1f, 0.0f}; break;
        case At::rightSide: t.localPoint = {0.3f, 0.1f, 0.0f}; break;
        case At::centre: t.localPoint = {0.0f, 0.3f, 0.3f}; break;
        case At::noPoint: break;
    }
    // For the feet this gives a height of 1 - 0.9 = 0.1. A low top at 1 is then 0.9 above the
    // touch and can be landed on; a tall one at 4 is 3.9 above it and is run into.
    t.point = {5.0f, 1.0f + t.localPoint.y, 0.2f};  // a volume centred 1 above the ground
    return t;
}

// The values are the barrier's type, then the left and the right wall flag; flags left out are
// false.
constexpr Kind kNormal{TypeBarrier::normal};
constexpr Kind kNeverFall{TypeBarrier::neverFall};
constexpr Kind kAlwaysFall{TypeBarrier::alwaysFall};
constexpr Kind kSlow{TypeBarrier::slowSpeed};
constexpr Kind kWallLeft{TypeBarrier::normal, true, false};
constexpr Kind kWallRight{TypeBarrier::normal, false, true};
constexpr Kind kAlwaysFallWallLeft{TypeBarrier::alwaysFall, true, false};

// The bools in each row are same lane, ahead, tall and rolling. Pairs of rows isolate one rule
// each: feet far below a top still land on scenery, because the height test needs obstacle data,
// but hit a plain obstacle head-on. A touch without points is head-on even from behind, where a
// touch with a point would be a landing.
const Case kCases[] = {
    // Track and scenery: the point alone decides.
    {"ground under the feet", std::nullopt, At::feet, true, true, false, false, Side::bottom},
    {"ground under the feet far below a top", std::nullopt, At::feet, true, true, true, false, Side::bottom},
    {"scenery at the left, other lane", std::nullopt, At::leftSide, false, true, false, false, Side::left},
    {"scenery at the right, other lane", std::nullopt, At::rightSide, false, true, false, false, Side::right},
    {"scenery at the side, own lane", std::nullopt, At::leftSide, true, true, false, false, Side::front},
    {"scenery ahead", std::nullopt, At::centre, true, true, false, false, Side::front},
    {"scenery behind", std::nullopt, At::centre, true, false, false, false, Side::bottom},
    {"contact without points", std::nullopt, At::noPoint, true, false, false, false, Side::front},
    // A plain obstacle.
    {"on top of a low obstacle", kNormal, At::feet, true, true, false, false, Side::bottom},
    {"feet into a tall obstacle", kNormal, At::feet, true, true, true, false, Side::front},
    {"obstacle at the left, other lane", kNormal, At::leftSide, false, true, false, false, Side::left},
    {"obstacle at the right, other lane", kNormal, At::rightSide, false, true, false, false, Side::right},
    {"obstacle at the right, own lane", kNormal, At::rightSide, true, true, false, false, Side::front},
    {"obstacle ahead", kNormal, At::centre, true, true, false, false, Side::front},
    {"obstacle behind", kNormal, At::centre, true, false, false, false, Side::bottom},
    {"obstacle without points", kNormal, At::noPoint, true, true, false, false, Side::front},
    // Ramps and roofs one may always stand on.
    {"feet on a tall never-fall", kNeverFall, At::feet, true, true, true, false, Side::bottom},
    {"never-fall ahead in the own lane", kNeverFall, At::centre, true, true, false, false, Side::bottom},
    {"never-fall ahead in another lane", kNeverFall, At::centre, false, true, false, false, Side::front},
    {"never-fall at the left, other lane", kNeverFall, At::leftSide, false, true, false, false, Side::left},
    // Obstacles one always falls over.
    {"feet on an always-fall", kAlwaysFall, At::feet, true, true, false, false, Side::front},
    {"always-fall at the left, other lane", kAlwaysFall, At::leftSide, false, true, false, false, Side::front},
    {"always-fall side wall", kAlwaysFallWallLeft, At::centre, true, true, false, false, Side::left},
    // Slowing obstacles, whatever the point.
    {"slowing obstacle under the feet", kSlow, At::feet, true, true, false, false, Side::slower},
    {"slowing obstacle at the side", kSlow, At::rightSide, false, true, false, false, Side::slower},
    {"slowing obstacle ahead", kSlow, At::centre, true, true, false, false, Side::slower},
    // Side walls turn a head-on or landing touch into the wall's side.
    {"left wall ahead", kWallLeft, At::centre, true, true, false, false, Side::left},
    {"left wall under the feet", kWallLeft, At::feet, true, true, false, false, Side::left},
    {"right wall ahead", kWallRight, At::centre, true, true, false, false, Side::right},
    {"left wall touched at the right", kWallLeft, At::rightSide, false, true, false, false, Side::right},
    // A roll lowers the volume: its feet level rises to -0.1.
    {"low body while rolling", std::nullopt, At::lowBody, true, true, false, true, Side::bottom},
    {"low body while running", std::nullopt, At::lowBody, true, true, false, false, Side::front},
    {"low body into a tall obstacle while rolling", kNormal, At::lowBody, true, true, true, true, Side::front},
};

class ContactClassification : public ::testing::TestWithParam<Case> {};

TEST_P(ContactClassification, SideOfTheTouch) {
    const Case& c = GetParam();
    const HeroContact::Touch touch = TouchOf(c);
    // The pointer leads into the row's own optional, which lives as long as the test, and an empty
    // optional becomes null.
    EXPECT_EQ(HeroContact::Classify(touch, c.touched ? &*c.touched : nullptr), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Touches, ContactClassification, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so spaces, commas and hyphens are dropped. Two rows
                             // whose names differ only in those would collide.
                             std::string name;
                             // The cast is needed because `isalnum` is undefined for negative
                             // values, which a plain `char` can have.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The lane test is strict: 1.5 along x from the lane is already another lane.
TEST(ContactClassificationEdges, SameLaneEndsAtOneAndAHalf) {
    HeroContact::Touch t;
    t.hasPoint = true;
    // A point on the right side, so once the object counts as another lane the result is right. It
    // stays right for an object at -1.5 too: the side comes from the point, not from where the
    // object stands.
    t.localPoint = {0.3f, 0.1f, 0.0f};
    t.laneX = 0.0f;
    struct Edge {
        float otherX;
        Side expected;
    };
    // At 1.49 the object is still in the lane and the touch is head-on; at 1.5 it no longer is.
    // The limit is exact in binary, so the test on equality is reliable.
    for (const Edge e : {Edge{1.49f, Side::front}, Edge{1.5f, Side::right}, Edge{-1.49f, Side::front}, Edge{-1.5f, Side::right}}) {
        t.otherPosition = {e.otherX, 0.5f, 1.0f};
        EXPECT_EQ(HeroContact::ByPoint(t, nullptr), e.expected) << e.otherX;
    }
}

// The head-on margin below an obstacle's top is strict too.
TEST(ContactClassificationEdges, HeadOnStartsMoreThanOneAndAHalfBelowTheTop) {
    HeroContact::Touch t;
    t.hasPoint = true;
    // Well below the feet level, so the touch would be a landing if the height test did not turn
    // it into a head-on hit.
    t.localPoint = {0.0f, -0.9f, 0.0f};
    t.otherPosition = {0.0f, 2.0f, 1.0f};
    t.otherHeight = 4.0f;  // top at 4
    struct Edge {
        float pointY;
        Side expected;
    };
    // With the top at 4, a point at 2.5 is exactly 1.5 below it and still lands, while 2.49 is
    // 1.51 below and is head-on.
    for (const Edge e : {Edge{2.5f, Side::bottom}, Edge{2.49f, Side::front}}) {
        t.point = {0.0f, e.pointY, 0.0f};
        EXPECT_EQ(HeroContact::ByPoint(t, &kNormal), e.expected) << e.pointY;
    }
}

// Only the right flag is set, so mixing up the two wall flags would fail both checks.
TEST(ContactClassificationEdges, ObstacleDataIsReadFromTheComponent) {
    BarrierInformation info;
    info.typeBarrier = TypeBarrier::alwaysFall;
    info.isWallRight = true;
    const Kind kind = HeroContact::Of(info);
    EXPECT_EQ(kind.type, TypeBarrier::alwaysFall);
    EXPECT_FALSE(kind.wallLeft);
    EXPECT_TRUE(kind.wallRight);
}

}  // namespace
}  // namespace kv::test
