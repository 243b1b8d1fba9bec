/*
 * Draws the badge in code instead of loading an image. Paint walks a square pixel buffer once,
 * asks the two distance functions how far each pixel centre lies from their shapes, turns that
 * into soft-edged coverage and blends the colours with it. Get keeps the finished sprite, so the
 * painting runs once.
 */
#include "content/heroes/SaleBadge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {
namespace {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;

// Coverage of a shape edge at signed distance d (pixels, negative inside), smoothed over a pixel.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The edge swings between 0.33 and 0.47 twelve times round the circle, so the points stay inside
// the image's half width of 0.5. Multiplying by kSize gives pixels, the unit Cover expects.
float StarDistance(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    const float spikes = 12.0f;
    const float edge = 0.40f + 0.07f * std::cos(a * spikes);  // radius of the burst at this angle
    return (r - edge) * kSize;
}

float PercentDistance(float x, float y) {
    const float ring = 0.085f, width = 0.035f;
    const float upper = std::abs(std::hypot(x + 0.11f, y + 0.11f) - ring) - width;
    const float lower = std::abs(std::hypot(x - 0.11f, y - 0.11f) - ring) - width;
    // The slash from lower left to upper right, cut to the burst's middle.
    const float along = (x - y) * 0.7071f, across = (x + y) * 0.7071f;
    const float slash = std::max(std::abs(along) - 0.035f, std::abs(across) - 0.24f);
    return std::min({upper, lower, slash}) * kSize;
}

std::shared_ptr<Sprite> Paint() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4));
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / kSize - 0.5f;
            const float y = (static_cast<float>(py) + 0.5f) / kSize - 0.5f;
            const float burst = Cover(StarDistance(x, y));
            // Adding 4 pixels pulls the edge inwards, so rim is 1 in the body and falls to 0 in
            // the outer band: red is 230 inside and 150 at the border.
            const float rim = Cover(StarDistance(x, y) + 4.0f);  // a darker rim around the burst
            const float mark = Cover(PercentDistance(x, y)) * rim;
            const float red = 230.0f * rim + 150.0f * (1.0f - rim);
            uint8_t* p = &rgba[static_cast<size_t>((py * kSize + px) * 4)];
            p[0] = static_cast<uint8_t>(std::lround(red * (1.0f - mark) + 255.0f * mark));
            p[1] = static_cast<uint8_t>(std::lround((40.0f + 30.0f * rim) * (1.0f - mark) + 255.0f * mark));
            p[2] = static_cast<uint8_t>(std::lround(50.0f * (1.0f - mark) + 255.0f * mark));
            // Alpha alone cuts out the shape. The colour is written for every pixel, so a filtered
            // edge blends with dark red and not with black.
            p[3] = static_cast<uint8_t>(std::lround(255.0f * burst));
        }
    return Sprite::Create(Texture::Create(kSize, kSize, rgba.data()));
}

}  // namespace

std::shared_ptr<Sprite> SaleBadge::Get() {
    static const std::shared_ptr<Sprite> sprite = Paint();
    return sprite;
}

}  // namespace kv
