/*
 * Checks the flag pictures by sampling a few points of each and comparing the colours with a
 * tolerance, so that small changes of shade or edge do not matter. Further tests check that the
 * pictures differ from one another, that asking again returns the same sprite, and that an index
 * outside the table gives null.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/render/Texture.h"
#include "platform/ui/LanguageFlags.h"
#include "platform/ui/Sprite.h"

namespace kv {
namespace {

struct Rgb {
    int r, g, b;
};

// The colour at a fraction of the picture (x right, y down).
Rgb At(const Sprite& flag, float fx, float fy) {
    // Scaling by the size minus one keeps a fraction of 1 on the last column or row, inside the
    // pixels.
    const Texture& t = *flag.texture();
    const int x = static_cast<int>(fx * (t.width() - 1)), y = static_cast<int>(fy * (t.height() - 1));
    const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
    return {p[0], p[1], p[2]};
}

// Each channel may be off by up to 49. kRed and kDarkRed differ by at most 35 in a channel, so a
// sample of one also accepts the other.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 50 && std::abs(a.g - b.g) < 50 && std::abs(a.b - b.b) < 50; }

const Rgb kWhite{255, 255, 255}, kRed{210, 30, 40}, kBlue{0, 40, 150}, kYellow{255, 210, 0}, kGreen{0, 106, 55},
    kBlack{0, 0, 0}, kDarkRed{175, 20, 35};

struct Sample {
    float x, y;
    Rgb colour;
};

struct FlagCase {
    int index;
    const char* code;
    std::vector<Sample> samples;
};

class LanguageFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(LanguageFlags, ShowsTheColoursOfTheFlag) {
    auto flag = MakeLanguageFlag(GetParam().index);
    ASSERT_TRUE(flag);
    // The 3:2 shape is checked by cross-multiplying, which avoids integer division: 96 x 64 would
    // give 192 on both sides.
    EXPECT_EQ(flag->texture()->width() * 2, flag->texture()->height() * 3);
    for (const Sample& s : GetParam().samples) {
        const Rgb c = At(*flag, s.x, s.y);
        EXPECT_TRUE(Near(c, s.colour)) << GetParam().code << " at (" << s.x << ", " << s.y << "): " << c.r << "," << c.g
                                       << "," << c.b;
    }
}

// Samples are fractions of the picture with y running down, so a y of 0.15 lies in the top stripe.
INSTANTIATE_TEST_SUITE_P(
    Flag, LanguageFlags,
    ::testing::Values(FlagCase{0, "EN", {{0.5f, 0.5f, kRed}, {0.5f, 0.1f, kRed}, {0.1f, 0.5f, kRed}, {0.35f, 0.12f, kBlue}, {0.65f, 0.88f, kBlue}}},
                      FlagCase{1, "RU", {{0.5f, 0.15f, kWhite}, {0.5f, 0.5f, kBlue}, {0.5f, 0.85f, kRed}}},
                      FlagCase{2, "FR", {{0.15f, 0.5f, kBlue}, {0.5f, 0.5f, kWhite}, {0.85f, 0.5f, kRed}}},
                      FlagCase{3, "DE", {{0.5f, 0.15f, kBlack}, {0.5f, 0.5f, kRed}, {0.5f, 0.85f, kYellow}}},
                      FlagCase{4, "ES", {{0.5f, 0.1f, kDarkRed}, {0.2f, 0.5f, kYellow}, {0.5f, 0.9f, kDarkRed}}},
                      FlagCase{5, "PT", {{0.1f, 0.5f, kGreen}, {0.9f, 0.5f, kRed}, {0.4f, 0.5f, kRed}}},
                      FlagCase{6, "SA", {{0.05f, 0.05f, kGreen}, {0.5f, 0.68f, kWhite}, {0.5f, 0.9f, kGreen}}},
                      FlagCase{7, "JP", {{0.5f, 0.5f, kDarkRed}, {0.1f, 0.1f, kWhite}, {0.9f, 0.9f, kWhite}}},
                      FlagCase{8, "KR", {{0.5f, 0.35f, kRed}, {0.5f, 0.65f, kBlue}, {0.5f, 0.05f, kWhite}}},
                      FlagCase{9, "CN", {{0.17f, 0.25f, kYellow}, {0.9f, 0.9f, kRed}}},
                      FlagCase{10, "VN", {{0.5f, 0.5f, kYellow}, {0.1f, 0.1f, kRed}, {0.9f, 0.9f, kRed}}}));

TEST(LanguageFlagsSet, ElevenDistinctPicturesDrawnOnceEach) {
    std::set<std::vector<uint8_t>> pictures;
    for (int i = 0; i < 11; ++i) {
        auto flag = MakeLanguageFlag(i);
        ASSERT_TRUE(flag);
        // Compares the pointers, so the second call must return the very same sprite.
        EXPECT_EQ(flag, MakeLanguageFlag(i));
        // The set compares pixel contents and drops duplicates, so it reaches 11 only if no two
        // flags are alike.
        pictures.insert(flag->texture()->pixels());
    }
    EXPECT_EQ(pictures.size(), 11u);
}

TEST(LanguageFlagsSet, NoFlagOutsideTheLanguages) {
    // -1 and 11 are the nearest indices outside 0 to 10.
    EXPECT_EQ(MakeLanguageFlag(-1), nullptr);
    EXPECT_EQ(MakeLanguageFlag(11), nullptr);
}

}  // namespace
}  // namespace kv
