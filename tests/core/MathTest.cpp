/*
 * Checks the number, date and text helpers that game code builds on: rounding, seeded random
 * draws, Euler angles, calendar dates and UTF-8 offsets. Several tests walk a table of inputs and
 * print the failing one. The tests have no fixture, but the random generator is shared state, so
 * each random test sets its own seed before drawing. Replays are compared for exact equality,
 * since one seed must give one sequence.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Device.h"
#include "platform/core/Math.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"

using namespace kv;

// A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Adding 0.5 and truncating would
// turn 2.5 into 3.
TEST(Mathf, RoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2},
                                           {2.4f, 2}, {2.6f, 3}, {7.0f, 7}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
    Random::InitState(7);
    std::map<int, int> seen;
    // With 5000 draws over four values, each is expected about 1250 times, so a missing one means
    // a wrong range and not bad luck.
    for (int i = 0; i < 5000; ++i) ++seen[Random::Range(0, 4)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.count(4), 0u);
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(Random, FloatDrawsStayInTheClosedRangeAndReplayWithASeed) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
        first.push_back(v);
    }
    Random::InitState(42);
    for (float v : first) EXPECT_EQ(Random::Range(-2.0f, 2.0f), v);
}

TEST(Random, CosmeticDrawsReplayWithTheSeedAndNeverShiftTheGamesSequence) {
    Random::InitState(7);
    std::vector<int> plain;
    for (int i = 0; i < 100; ++i) plain.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    std::vector<float> looks;
    for (int i = 0; i < 100; ++i) {
        looks.push_back(Random::CosmeticRange(1.0f, 5.0f));
        // A cosmetic draw comes before each game draw, and the game draw must still match the run
        // made without any.
        EXPECT_EQ(Random::Range(0, 1000), plain[i]) << i;
        ASSERT_GE(looks.back(), 1.0f);
        ASSERT_LE(looks.back(), 5.0f);
    }
    Random::InitState(7);
    // Here no game draws lie in between, so equal values show that the cosmetic sequence does not
    // depend on them either.
    for (float v : looks) EXPECT_EQ(Random::CosmeticRange(1.0f, 5.0f), v);
}

TEST(Euler, RoundTripsAndComposesZThenXThenY) {
    const Vector3 cases[] = {{0, 90, 0}, {30, 45, 10}, {350, 10, 200}, {10, 0, 0}, {0, 0, 90}};
    for (const Vector3& e : cases) {
        const Quaternion q = EulerToQuaternion(e);
        const Quaternion back = EulerToQuaternion(QuaternionToEuler(q));
        // Compares rotations, not angles, because different Euler triples can describe the same
        // turn. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    // Turning 90 degrees about y turns forward (+z) into right (+x).
    const Vector3 f = EulerToQuaternion({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5);
    EXPECT_NEAR(f.z, 0.0f, 1e-5);
}

TEST(DateTime, ParsesFormatsAndDiffs) {
    DateTime t;
    ASSERT_TRUE(DateTime::Parse("2026-12-31T23:59:30", &t));
    // 23:59:30 plus 45 s passes midnight by 15 s and carries through day, month and year.
    EXPECT_EQ(t.AddSeconds(45).ToIso(), "2027-01-01T00:00:15");
    EXPECT_EQ(t.DayOfYear(), 365);
    DateTime leap;
    ASSERT_TRUE(DateTime::Parse("2024-02-29T00:00:00", &leap));
    EXPECT_EQ(leap.DayOfWeek(), 4);  // a Thursday
    // In order: a day that February lacks, a month 13, a missing time, a trailing character and an
    // empty text.
    const char* bad[] = {"2026-02-30T00:00:00", "2026-13-01T00:00:00", "2026-01-01", "2026-01-01T00:00:00x", ""};
    for (const char* b : bad) EXPECT_FALSE(DateTime::Parse(b, &t)) << b;
}

TEST(Utf8, CountsCutsAndDecodesByCharacter) {
    const std::string text = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80";  // a, e-acute, a CJK sign, an emoji
    EXPECT_EQ(Utf8::Count(text), 4);
    // The characters take 1, 2, 3 and 4 bytes, so they start at 0, 1, 3 and 6, and the text ends
    // at 10. A count past the end, such as 9, stops at 10.
    const std::pair<int, size_t> offsets[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 10}, {9, 10}};
    for (auto [n, bytes] : offsets) EXPECT_EQ(Utf8::Offset(text, n), bytes) << n;
    EXPECT_EQ(Utf8::Decode(text), (std::vector<char32_t>{U'a', 0xE9, 0x65E5, 0x1F600}));
    EXPECT_EQ(Utf8::Decode("\xe6\x97").size(), 1u) << "a cut sequence never reads past the end";
}
