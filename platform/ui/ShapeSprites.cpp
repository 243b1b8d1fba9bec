/*
 * Draws white shapes from signed distance functions and hands them out as sprites. IconShape or a
 * lambda supplies the distance, Draw samples it at each pixel and stores the coverage as alpha,
 * and the public methods wrap the texture in a Sprite. Results stay in function-local statics, so
 * a picture is made on its first request and later calls get the same pointer.
 */
#include "platform/ui/ShapeSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {

namespace {

constexpr float kPixelsPerUnit = 2.0f;  // drawn at twice the canvas size, sharp on dense screens
constexpr int kIconPixels = 96;

// Signed distance in pixels (negative inside) to a shape, sampled over a square picture.
using Distance = std::function<float(Vector2)>;

// Distance to the line from a to b, thickened by radius, which gives it round ends. a and b must
// differ, since their squared distance is the divisor.
float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // q is measured from the centre of the nearest corner's arc: with both components positive the
    // length traces the curve, otherwise the larger one measures to the straight side.
    const Vector2 q = glm::abs(p - centre) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // The largest signed distance to the three edges (edges wound clockwise on screen).
    auto edge = [&](Vector2 e0, Vector2 e1) {
        const Vector2 d = glm::normalize(e1 - e0);
        return (p - e0).x * d.y - (p - e0).y * d.x;
    };
    // Past a corner this is less than the true distance, so subtracting from it, as Play does,
    // moves the edges outward and keeps the corners sharp.
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

std::shared_ptr<Texture> Draw(int width, int height, const Distance& distance) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = distance({x + 0.5f, y + 0.5f});
            // Coverage fades over one pixel around the outline: d of -0.5 or less gives 255, 0
            // gives 128, and 0.5 or more gives 0. Only alpha is written, so clear pixels stay
            // white.
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
        }
    return Texture::Create(width, height, rgba.data());
}

Distance IconShape(ShapeSprites::Icon icon) {
    // The lambdas are called after this function has returned, so they capture s and w by value.
    const float s = kIconPixels, w = s * 0.09f;
    switch (icon) {
        case ShapeSprites::Icon::Play:
            return [s](Vector2 p) { return Triangle(p, {s * 0.3f, s * 0.18f}, {s * 0.82f, s * 0.5f}, {s * 0.3f, s * 0.82f}) - 2.0f; };
        case ShapeSprites::Icon::Pause:
            return [s](Vector2 p) {
                return std::min(RoundedBox(p, {s * 0.34f, s * 0.5f}, {s * 0.1f, s * 0.32f}, 4.0f),
                                RoundedBox(p, {s * 0.66f, s * 0.5f}, {s * 0.1f, s * 0.32f}, 4.0f));
            };
        case ShapeSprites::Icon::Close:
            return [s, w](Vector2 p) {
                return std::min(Segment(p, {s * 0.25f, s * 0.25f}, {s * 0.75f, s * 0.75f}, w),
                                Segment(p, {s * 0.75f, s * 0.25f}, {s * 0.25f, s * 0.75f}, w));
            };
        case ShapeSprites::Icon::Check:
            return [s, w](Vector2 p) {
                return std::min(Segment(p, {s * 0.2f, s * 0.52f}, {s * 0.42f, s * 0.74f}, w),
                                Segment(p, {s * 0.42f, s * 0.74f}, {s * 0.8f, s * 0.28f}, w));
            };
        case ShapeSprites::Icon::Back:
            return [s, w](Vector2 p) {
                return std::min(Segment(p, {s * 0.62f, s * 0.2f}, {s * 0.34f, s * 0.5f}, w),
                                Segment(p, {s * 0.34f, s * 0.5f}, {s * 0.62f, s * 0.8f}, w));
            };
        case ShapeSprites::Icon::Next:
            return [s, w](Vector2 p) {
                return std::min(Segment(p, {s * 0.38f, s * 0.2f}, {s * 0.66f, s * 0.5f}, w),
                                Segment(p, {s * 0.66f, s * 0.5f}, {s * 0.38f, s * 0.8f}, w));
            };
        case ShapeSprites::Icon::Plus:
            return [s, w](Vector2 p) {
                return std::min(Segment(p, {s * 0.5f, s * 0.22f}, {s * 0.5f, s * 0.78f}, w),
                                Segment(p, {s * 0.22f, s * 0.5f}, {s * 0.78f, s * 0.5f}, w));
            };
    }
    // A value that is no enumerator gets a distance of 1 everywhere, which Draw turns into a fully
    // transparent picture.
    return [](Vector2) { return 1.0f; };
}

}  // namespace

std::shared_ptr<Sprite> ShapeSprites::RoundedPanel(int radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    radius = std::max(1, radius);
    if (auto it = cache.find(radius); it != cache.end()) return it->second;
    const float r = radius * kPixelsPerUnit;
    // For radius 8, r is 16, the picture 36 pixels and each border 17, which holds the whole
    // corner and leaves 2 pixels in the middle to stretch.
    const int size = static_cast<int>(std::ceil(r)) * 2 + 4;
    auto texture = Draw(size, size, [&](Vector2 p) { return RoundedBox(p, Vector2(size * 0.5f), Vector2(size * 0.5f - 0.5f), r); });
    const float border = std::ceil(r) + 1.0f;
    return cache[radius] = Sprite::Create(texture, Vector4(border), kPixelsPerUnit);
}

std::shared_ptr<Sprite> ShapeSprites::Disc() {
    static const std::shared_ptr<Sprite> disc = Sprite::Create(
        Draw(kIconPixels, kIconPixels, [](Vector2 p) { return glm::length(p - Vector2(kIconPixels * 0.5f)) - (kIconPixels * 0.5f - 1.0f); }),
        Vector4(0.0f), kPixelsPerUnit);
    return disc;
}

std::shared_ptr<Sprite> ShapeSprites::IconSprite(Icon icon) {
    static std::map<Icon, std::shared_ptr<Sprite>> cache;
    if (auto it = cache.find(icon); it != cache.end()) return it->second;
    return cache[icon] = Sprite::Create(Draw(kIconPixels, kIconPixels, IconShape(icon)), Vector4(0.0f), kPixelsPerUnit);
}

}  // namespace kv
