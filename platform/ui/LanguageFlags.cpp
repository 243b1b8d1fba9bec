/*
 * Paints small flag pictures from code by evaluating a colour function over the picture's area. A
 * language index picks the function from a table; the drawing loop calls it at several points per
 * pixel, averages the results and wraps the pixels in a sprite, which a cache keeps for later
 * requests. Where shapes overlap, the colour functions test the front one first and return, so the
 * order of their tests decides what covers what.
 */
#include "platform/ui/LanguageFlags.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {

namespace {

// The 3:2 shape is built into the colour functions, which put the centre at (0.75, 0.5); another
// ratio would crop the flags or leave them off-centre.
constexpr int kWidth = 90;
constexpr int kHeight = 60;
constexpr int kSamples = 3;  // per axis, for smooth edges
constexpr float kFlagPixelsPerUnit = 2.0f;
constexpr int kLanguages = 11;

using Rgb = Vector3;
// A flag's colour at a point: x in [0, 1.5] to the right, y in [0, 1] downwards.
using Paint = Rgb (*)(Vector2);

Rgb Hex(uint32_t rgb) { return Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) / 255.0f; }

const Rgb kWhite = Hex(0xFFFFFF);

// Angles start at minus a quarter turn because y grows downwards, which puts the first corner
// above the centre. Even corners lie on the radius, odd ones at 0.382 of it.
bool InStar(Vector2 p, Vector2 centre, float radius, float turn = 0.0f) {
    // A five-pointed star as ten corners, one point up (turned by `turn` radians); even-odd test.
    std::array<Vector2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? radius : radius * 0.382f;
        const float a = turn - 1.5707964f + i * 0.62831855f;
        corners[static_cast<size_t>(i)] = centre + r * Vector2(std::cos(a), std::sin(a));
    }
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 a = corners[i], b = corners[j];
        // An edge counts only when its ends lie on different sides of p's height, which also rules
        // out horizontal edges and so a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Rgb Stripes3(float t, Rgb a, Rgb b, Rgb c) { return t < 1.0f / 3.0f ? a : t < 2.0f / 3.0f ? b : c; }

// The cross product with a unit direction is the distance to the endless line, not to the segment;
// a and b must differ, or there is no direction to normalise.
float DistanceToLine(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = glm::normalize(b - a);
    return std::fabs((p - a).x * d.y - (p - a).y * d.x);
}

Rgb English(Vector2 p) {
    const Rgb blue = Hex(0x012169), red = Hex(0xC8102E);
    const Vector2 c(0.75f, 0.5f);
    const bool upright = std::fabs(p.x - c.x) < 0.1f || std::fabs(p.y - c.y) < 0.1f;
    // The red cross lies inside the wider white one, so it has to be tested first.
    if (std::fabs(p.x - c.x) < 0.06f || std::fabs(p.y - c.y) < 0.06f) return red;
    if (upright) return kWhite;
    const float d1 = DistanceToLine(p, {0, 0}, {1.5f, 1.0f}), d2 = DistanceToLine(p, {0, 1.0f}, {1.5f, 0});
    // The red diagonals lie off-centre, each on the clockwise side of its white band.
    const bool above1 = p.y < p.x / 1.5f, above2 = p.y < 1.0f - p.x / 1.5f;
    // On the falling diagonal red lies above the line in the left half and below it in the right.
    // At x = 0.3 the line is at y = 0.2: y = 0.18 gives red, y = 0.22 gives white. The rising
    // diagonal is the mirror case, hence the != for it.
    if ((d1 < 0.04f && above1 == (p.x < c.x)) || (d2 < 0.04f && above2 != (p.x < c.x))) return red;
    if (d1 < 0.1f || d2 < 0.1f) return kWhite;
    return blue;
}

Rgb Russian(Vector2 p) { return Stripes3(p.y, kWhite, Hex(0x0039A6), Hex(0xD52B1E)); }
Rgb French(Vector2 p) { return Stripes3(p.x / 1.5f, Hex(0x002395), kWhite, Hex(0xED2939)); }
Rgb German(Vector2 p) { return Stripes3(p.y, Hex(0x000000), Hex(0xDD0000), Hex(0xFFCE00)); }

Rgb Spanish(Vector2 p) {
    const Rgb red = Hex(0xAA151B);
    return p.y < 0.25f || p.y >= 0.75f ? red : Hex(0xF1BF00);
}

Rgb Portuguese(Vector2 p) {
    const Vector2 sphere(0.6f, 0.5f);
    const float d = glm::length(p - sphere);
    // The disc straddles the border at x = 0.6, so it is tested before the two fields.
    if (d < 0.17f) return d < 0.11f ? Hex(0xDA291C) : Hex(0xFFE900);
    return p.x < 0.6f ? Hex(0x046A38) : Hex(0xDA291C);
}

Rgb Arabic(Vector2 p) {
    const Rgb green = Hex(0x006C35);
    // A sword under a line of script, both white.
    const bool blade = p.y > 0.66f && p.y < 0.7f && p.x > 0.35f && p.x < 1.12f;
    const bool hilt = p.x > 1.08f && p.x < 1.12f && p.y > 0.62f && p.y < 0.74f;
    // Upright strokes repeat every 2/22, about 0.09, and are 0.7/22, about 0.03, wide; the bar
    // between 0.45 and 0.49 joins them.
    const bool script = p.y > 0.3f && p.y < 0.5f && p.x > 0.3f && p.x < 1.2f &&
                        (std::fmod(p.x * 22.0f, 2.0f) < 0.7f || (p.y > 0.45f && p.y < 0.49f));
    return blade || hilt || script ? kWhite : green;
}

Rgb Japanese(Vector2 p) { return glm::length(p - Vector2(0.75f, 0.5f)) < 0.3f ? Hex(0xBC002D) : kWhite; }

Rgb Korean(Vector2 p) {
    const Rgb red = Hex(0xCD2E3A), blue = Hex(0x0047A0), black = Hex(0x000000);
    const Vector2 c(0.75f, 0.5f);
    const Vector2 q = p - c;
    const float r = 0.25f;
    if (glm::length(q) < r) {
        // Red above, blue below, divided by an S of two half-size circles (the emblem tilted flat).
        if (glm::length(q - Vector2(-r * 0.5f, 0)) < r * 0.5f) return red;
        // Both small circles reach from the centre to the rim, so they must be tested before the
        // plain split below, where negative q.y is the upper half.
        if (glm::length(q - Vector2(r * 0.5f, 0)) < r * 0.5f) return blue;
        return q.y < 0.0f ? red : blue;
    }
    // Four groups of three bars at the corners, along the diagonals.
    for (const Vector2 corner : {Vector2(0.3f, 0.2f), Vector2(1.2f, 0.2f), Vector2(0.3f, 0.8f), Vector2(1.2f, 0.8f)}) {
        const Vector2 d = p - corner;
        const Vector2 along = glm::normalize(c - corner);
        // u runs along the diagonal towards the centre, v across it.
        const float u = glm::dot(d, along), v = glm::dot(d, Vector2(-along.y, along.x));
        // Adding 0.1 makes the fmod argument run from 0 to 0.2, so bars cover 0 to 0.05, 0.08 to
        // 0.13 and 0.16 to 0.2.
        if (std::fabs(v) < 0.09f && std::fabs(u) < 0.1f && std::fmod(u + 0.1f, 0.08f) < 0.05f) return black;
    }
    return kWhite;
}

Rgb Chinese(Vector2 p) {
    const Rgb yellow = Hex(0xFFDE00);
    if (InStar(p, {0.25f, 0.25f}, 0.15f)) return yellow;
    constexpr std::array<Vector2, 4> kSmall = {Vector2(0.5f, 0.1f), Vector2(0.6f, 0.2f), Vector2(0.6f, 0.35f), Vector2(0.5f, 0.45f)};
    for (const Vector2 s : kSmall) {
        // Each small star points at the big one.
        const Vector2 d = Vector2(0.25f, 0.25f) - s;
        // The added quarter turn cancels the one InStar starts from, so the first corner points
        // along d.
        if (InStar(p, s, 0.05f, std::atan2(d.y, d.x) + 1.5707964f)) return yellow;
    }
    return Hex(0xDE2910);
}

Rgb Vietnamese(Vector2 p) { return InStar(p, {0.75f, 0.52f}, 0.3f) ? Hex(0xFFFF00) : Hex(0xDA251D); }

// The order is the language index callers pass. kLanguages must equal the number of entries: a
// larger value would leave null pointers for Draw to call.
constexpr std::array<Paint, kLanguages> kPaints = {English, Russian, French,   German, Spanish,   Portuguese,
                                                   Arabic,  Japanese, Korean, Chinese, Vietnamese};

std::shared_ptr<Sprite> Draw(Paint paint) {
    // Filling with 255 sets the alpha, since the loop below writes just the three colour channels.
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 255);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Both axes are divided by the height to keep the units square: the last
                    // sample of a row is at (89 + 2.5 / 3) / 60, about 1.497.
                    const Vector2 p((x + (sx + 0.5f) / kSamples) / kHeight, (y + (sy + 0.5f) / kSamples) / kHeight);
                    sum += paint(p);
                }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            // Three white samples of nine over black give 3 / 9 * 255 = 85. Rounding keeps an
            // unmixed colour at its exact byte value despite the float division in Hex.
            for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(sum[k] / (kSamples * kSamples) * 255.0f));
        }
    return Sprite::Create(Texture::Create(kWidth, kHeight, rgba.data()), Vector4(0.0f), kFlagPixelsPerUnit);
}

}  // namespace

std::shared_ptr<Sprite> MakeLanguageFlag(int languageIndex) {
    // The cache holds its own reference to each drawn flag, so a flag outlives the callers that
    // asked for it.
    static std::array<std::shared_ptr<Sprite>, kLanguages> cache;
    if (languageIndex < 0 || languageIndex >= kLanguages) return nullptr;
    auto& flag = cache[static_cast<size_t>(languageIndex)];
    if (!flag) flag = Draw(kPaints[static_cast<size_t>(languageIndex)]);
    return flag;
}

}  // namespace kv
