/*
 * Paints small flag pictures in code and keeps each one for the rest of the process. A table maps
 * a language code to a function that gives the colour at a point, and the drawing step samples
 * that function over a 60 by 40 grid and makes a sprite of it. The shape helpers measure in flag
 * heights, so u is stretched by 1.5, the ratio of width to height; another picture ratio would
 * distort them. `LanguageFlags::For` returns the sprites in the order of the codes it is given.
 */
#include "content/scenes/LanguageFlags.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {
namespace {

constexpr int kWidth = 60, kHeight = 40, kSamples = 3;
constexpr float kPi = 3.14159265f;

// A flag is a colour at each point (u right, v down, both 0 to 1).
using Paint = std::function<Color(float u, float v)>;

const Color kWhite = Rgba(255, 255, 255), kRed = Rgba(218, 37, 41), kBlue = Rgba(0, 57, 166),
            kYellow = Rgba(255, 205, 0), kGreen = Rgba(0, 122, 61), kBlack = Rgba(20, 20, 20);

// Splits 0 to 1 into equal stripes: with three colours t = 0.5 gives 1.5, cut to index 1, the
// middle one. The min keeps t = 1 on the last stripe, and the list must not be empty. Naming a
// colour twice widens it, as ES does for a yellow stripe of half the height.
Color Bands(float t, std::initializer_list<Color> colors) {
    const int n = static_cast<int>(colors.size());
    const int i = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
    return *(colors.begin() + i);
}

// Inside a five-pointed star of outer radius `r` (in flag heights) centred at (cx, cy).
bool InStar(float u, float v, float cx, float cy, float r) {
    const float x = (u - cx) * 1.5f, y = cy - v;
    const float d = std::sqrt(x * x + y * y);
    if (d > r) return false;
    const float sector = 2.0f * kPi / 5.0f;
    float a = std::atan2(x, y);
    a = std::fmod(a + 10.0f * kPi, sector) - sector * 0.5f;
    // The star's edge between a point (angle 0) and the next valley (half a sector away).
    const float inner = r * 0.382f;
    const float t = std::abs(a) / (sector * 0.5f);
    const float edge = r * inner / (inner + (r - inner) * t);
    return d <= edge;
}

bool InDisc(float u, float v, float cx, float cy, float r) {
    const float x = (u - cx) * 1.5f, y = v - cy;
    return x * x + y * y <= r * r;
}

Color UnionFlag(float u, float v) {
    const float x = (u - 0.5f) * 1.5f, y = v - 0.5f;
    // x runs from -0.75 to 0.75, so x * 0.667 reaches about 0.5 at the sides and both diagonals
    // end in the corners. The tests below go from the top layer down and the first hit wins, so
    // the upright cross and its white border cover the diagonals.
    const float diagonal = std::min(std::abs(x * 0.667f - y), std::abs(x * 0.667f + y));
    if (std::abs(x) < 0.1f || std::abs(y) < 0.1f) return kRed;
    if (std::abs(x) < 0.17f || std::abs(y) < 0.17f) return kWhite;
    if (diagonal < 0.04f) return kRed;
    if (diagonal < 0.1f) return kWhite;
    return Rgba(1, 33, 105);
}

Color KoreanFlag(float u, float v) {
    const float x = (u - 0.5f) * 1.5f, y = v - 0.5f;
    if (x * x + y * y <= 0.25f * 0.25f) {
        // The two halves swirl into each other around small discs on the horizontal.
        if (InDisc(u, v, 0.5f - 0.125f / 1.5f, 0.5f, 0.125f)) return kRed;
        // InDisc multiplies horizontal distance by 1.5, so the offset is divided by it to land
        // 0.125 flag heights from the centre.
        if (InDisc(u, v, 0.5f + 0.125f / 1.5f, 0.5f, 0.125f)) return kBlue;
        return y < 0.0f ? kRed : kBlue;
    }
    // The absolute values fold the four corners into one: black fills 0.4 to 0.6 sideways and 0.2
    // to 0.4 up or down from the centre, outside the disc of radius 0.25.
    const bool corner = std::abs(std::abs(x) - 0.5f) < 0.1f && std::abs(std::abs(y) - 0.3f) < 0.1f;
    return corner ? kBlack : kWhite;
}

const std::map<std::string, Paint>& Flags() {
    static const std::map<std::string, Paint> flags = {
        {"EN", UnionFlag},
        {"RU", [](float, float v) { return Bands(v, {kWhite, kBlue, kRed}); }},
        {"FR", [](float u, float) { return Bands(u, {kBlue, kWhite, kRed}); }},
        {"DE", [](float, float v) { return Bands(v, {kBlack, kRed, kYellow}); }},
        {"ES", [](float, float v) { return Bands(v, {kRed, kYellow, kYellow, kRed}); }},
        {"PT", [](float u, float v) {
             if (InDisc(u, v, 0.4f, 0.5f, 0.17f)) return kYellow;
             return u < 0.4f ? kGreen : kRed;
         }},
        {"SA", [](float u, float v) {
             // The fmod cuts the band into stripes that repeat every 2 / 40 = 0.05 of the width,
             // three pixels, and are white for 1.3 / 2 = 65% of that.
             const bool script = v > 0.28f && v < 0.46f && u > 0.22f && u < 0.78f && std::fmod(u * 40.0f, 2.0f) < 1.3f;
             const bool sword = v > 0.62f && v < 0.68f && u > 0.25f && u < 0.75f;
             return script || sword ? kWhite : Rgba(0, 108, 53);
         }},
        {"JP", [](float u, float v) { return InDisc(u, v, 0.5f, 0.5f, 0.3f) ? Rgba(188, 0, 45) : kWhite; }},
        {"KR", KoreanFlag},
        {"CN", [](float u, float v) {
             const bool star = InStar(u, v, 0.17f, 0.27f, 0.16f) || InStar(u, v, 0.34f, 0.1f, 0.05f) ||
                               InStar(u, v, 0.4f, 0.22f, 0.05f) || InStar(u, v, 0.4f, 0.38f, 0.05f) ||
                               InStar(u, v, 0.34f, 0.5f, 0.05f);
             return star ? Rgba(255, 222, 0) : Rgba(238, 28, 37);
         }},
        {"VN", [](float u, float v) { return InStar(u, v, 0.5f, 0.52f, 0.32f) ? Rgba(255, 255, 0) : Rgba(218, 37, 29); }},
    };
    return flags;
}

// Each pixel averages a few samples, so stars and discs keep smooth edges at this size.
std::shared_ptr<Sprite> Draw(const Paint& paint) {
    std::vector<uint8_t> px(static_cast<size_t>(kWidth * kHeight) * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Nine samples sit at the centres of a 3 by 3 grid in the pixel. For x = 0 the first u
            // is 0.5 / 3 / 60, about 0.003, and for x = 59 the last is about 0.997, so paint gets
            // points inside 0 to 1.
            Color sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    sum += paint((x + (sx + 0.5f) / kSamples) / kWidth, (y + (sy + 0.5f) / kSamples) / kHeight);
            sum /= static_cast<float>(kSamples * kSamples);
            uint8_t* p = &px[static_cast<size_t>(y * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(sum.r * 255.0f);
            p[1] = static_cast<uint8_t>(sum.g * 255.0f);
            p[2] = static_cast<uint8_t>(sum.b * 255.0f);
            p[3] = 255;
        }
    return Sprite::Create(Texture::Create(kWidth, kHeight, px.data()));
}

}  // namespace

std::vector<std::shared_ptr<Sprite>> LanguageFlags::For(const std::vector<std::string>& codes) {
    static std::map<std::string, std::shared_ptr<Sprite>> drawn;
    std::vector<std::shared_ptr<Sprite>> out;
    for (const std::string& code : codes) {
        // A reference into the map, so the assignment below fills the cache entry itself. A
        // repeated code gets the same sprite, and an unknown one still takes its place in the
        // output, which keeps positions equal to those in `codes`.
        std::shared_ptr<Sprite>& sprite = drawn[code];
        if (!sprite) {
            const auto found = Flags().find(code);
            sprite = Draw(found != Flags().end() ? found->second : [](float, float) { return kWhite; });
        }
        out.push_back(sprite);
    }
    return out;
}

}  // namespace kv
