/*
 * Draws icons from small distance formulas instead of loading images. A request by name first
 * looks in a cache of finished sprites. On a miss, the name picks a formula and a pixel size, and
 * the painter samples the formula once per pixel and turns each distance into alpha over white.
 * The rounded panel takes the same route but brings its own size and border. The cache holds
 * shared pointers, so a painted sprite stays alive after its users drop it.
 */
#include "content/ui/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {
namespace {

constexpr int kSize = 64;
constexpr int kLargeSize = 192;
constexpr int kRoundSize = 48;
// Keep this under half of kRoundSize: two corners of 18 leave a middle strip of 48 - 36 = 12
// pixels to stretch.
constexpr float kRoundRadius = 18.0f;

// Signed distance of a shape at a point of the unit square (x right, y down), negative inside.
using Shape = std::function<float(float x, float y)>;

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Box(float x, float y, float cx, float cy, float hw, float hh, float r = 0.0f) {
    // The box shrinks by r here and grows back by the final - r, so hw and hh are outer half sizes
    // and r should not exceed the smaller. With r equal to hh, as in "board", the ends become half
    // circles.
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A triangle pointing right, inscribed in a box.
float Play(float x, float y) {
    // The slanted sides meet at (0.72, 0.5). At the left edge, x = 0.3, they are 0.42 / 1.6 =
    // 0.2625 above and below the middle.
    const float edge = std::max(std::fabs(y - 0.5f) * 1.6f + (x - 0.72f), 0.3f - x);
    // The slanted sides change by about 1.89 per unit, so scaling by 0.6 brings them near a true
    // distance and keeps their blended edge about a pixel wide.
    return edge * 0.6f;
}

float Union(float a, float b) { return std::min(a, b); }
// Keeps the part of a outside b: negating b swaps its inside and outside, and the larger value
// demands both conditions.
float Cut(float a, float b) { return std::max(a, -b); }

float Gear(float x, float y) {
    const float angle = std::atan2(y - 0.5f, x - 0.5f);
    // The cosine is positive in eight sectors per turn, so the rim steps between radius 0.42 on a
    // tooth and 0.36 in a gap.
    const float teeth = 0.36f + 0.06f * (std::cos(angle * 8.0f) > 0.0f ? 1.0f : 0.0f);
    return Cut(std::hypot(x - 0.5f, y - 0.5f) - teeth, Circle(x, y, 0.5f, 0.5f, 0.13f));
}

const std::map<std::string, Shape, std::less<>>& Shapes() {
    static const std::map<std::string, Shape, std::less<>> shapes = {
        {"coin", [](float x, float y) { return Cut(Circle(x, y, .5f, .5f, .42f), Box(x, y, .5f, .5f, .07f, .22f)); }},
        {"key", [](float x, float y) {
             return Union(Cut(Circle(x, y, .3f, .5f, .2f), Circle(x, y, .3f, .5f, .08f)),
                          Union(Box(x, y, .65f, .5f, .28f, .06f), Box(x, y, .82f, .6f, .05f, .1f)));
         }},
        {"board", [](float x, float y) { return Box(x, y, .5f, .5f, .44f, .14f, .14f); }},
        {"play", [](float x, float y) { return Play(x, y); }},
        // Points left when unturned, as the tutorial's guide arrow is turned from there.
        {"arrow", [](float x, float y) { return Union(Play(1.0f - x, y), Box(x, y, .7f, .5f, .26f, .08f)); }},
        {"pause", [](float x, float y) { return Union(Box(x, y, .34f, .5f, .1f, .32f, .04f), Box(x, y, .66f, .5f, .1f, .32f, .04f)); }},
        {"gear", Gear},
        {"record", [](float x, float y) { return Circle(x, y, .5f, .5f, .34f); }},
        {"stop", [](float x, float y) { return Box(x, y, .5f, .5f, .28f, .28f, .06f); }},
        {"trophy", [](float x, float y) {
             // Cutting everything above y = 0.2 removes most of the rounded top and leaves a flat
             // rim over a rounded bottom.
             const float cup = Cut(Box(x, y, .5f, .3f, .28f, .2f, .12f), Box(x, y, .5f, .1f, .3f, .1f));
             return Union(Union(cup, Box(x, y, .5f, .62f, .06f, .14f)), Box(x, y, .5f, .82f, .22f, .06f, .03f));
         }},
        {"cart", [](float x, float y) {
             return Union(Box(x, y, .52f, .42f, .3f, .18f, .05f),
                          Union(Circle(x, y, .34f, .78f, .08f), Circle(x, y, .7f, .78f, .08f)));
         }},
        {"hero", [](float x, float y) { return Union(Circle(x, y, .5f, .3f, .17f), Box(x, y, .5f, .78f, .3f, .2f, .18f)); }},
        {"avatar", [](float x, float y) { return Union(Circle(x, y, .5f, .34f, .2f), Box(x, y, .5f, .86f, .36f, .2f, .2f)); }},
        {"globe", [](float x, float y) {
             const float ring = Cut(Circle(x, y, .5f, .5f, .42f), Circle(x, y, .5f, .5f, .34f));
             return Union(ring, Union(Box(x, y, .5f, .5f, .42f, .04f), Box(x, y, .5f, .5f, .04f, .42f)));
         }},
        {"target", [](float x, float y) {
             return Union(Cut(Circle(x, y, .5f, .5f, .42f), Circle(x, y, .5f, .5f, .3f)), Circle(x, y, .5f, .5f, .16f));
         }},
        {"flag", [](float x, float y) { return Union(Box(x, y, .22f, .5f, .05f, .4f), Box(x, y, .5f, .32f, .26f, .2f, .04f)); }},
        {"rocket", [](float x, float y) {
             return Union(Box(x, y, .5f, .48f, .16f, .3f, .15f), Box(x, y, .5f, .8f, .3f, .06f, .05f));
         }},
        {"x2", [](float x, float y) {
             // The factor 0.7 approximates 1 / sqrt(2), turning x - y and x + y into distances
             // from the two diagonals; 0.05 is half a stroke's width. The strokes are endless, so
             // the box below trims them.
             const float a = std::fabs((x - .32f) - (y - .5f)) * .7f - .05f, b = std::fabs((x - .32f) + (y - .5f)) * .7f - .05f;
             const float cross = std::max(Union(a, b), Box(x, y, .32f, .5f, .2f, .2f));
             return Union(cross, Cut(Circle(x, y, .74f, .5f, .2f), Circle(x, y, .74f, .5f, .1f)));
         }},
        // A parcel tied with a ribbon and a bow: the mystery box.
        {"gift", [](float x, float y) {
             const float box = Union(Box(x, y, .5f, .64f, .34f, .26f, .04f), Box(x, y, .5f, .34f, .4f, .08f, .03f));
             const float ribbon = Union(Box(x, y, .5f, .6f, .05f, .32f), Box(x, y, .5f, .34f, .4f, .02f));
             const float bow = Union(Circle(x, y, .39f, .17f, .09f), Circle(x, y, .61f, .17f, .09f));
             // The ribbon is a transparent gap in the box, not a second colour. The bow joins
             // after that cut, so the ribbon cannot erase it.
             return Union(Cut(box, ribbon), Cut(bow, Circle(x, y, .5f, .2f, .03f)));
         }},
        // A horseshoe magnet with its two poles.
        {"magnet", [](float x, float y) {
             const float arch = Cut(Circle(x, y, .5f, .44f, .34f), Circle(x, y, .5f, .44f, .16f));
             // Removes the ring below y = 0.44, its centre line. The arms there span x 0.16 to
             // 0.34 and 0.66 to 0.84, exactly the widths of the two poles added next, so move them
             // together.
             const float upper = Cut(arch, Box(x, y, .5f, .8f, .5f, .36f));
             return Union(upper, Union(Box(x, y, .25f, .64f, .09f, .2f), Box(x, y, .75f, .64f, .09f, .2f)));
         }},
        // A high-top trainer seen from the side, with a wing stripe.
        {"sneaker", [](float x, float y) {
             const float shoe = Union(Box(x, y, .38f, .42f, .16f, .2f, .06f), Box(x, y, .52f, .66f, .38f, .1f, .08f));
             return Cut(Union(shoe, Box(x, y, .52f, .8f, .4f, .04f, .03f)), Box(x, y, .5f, .56f, .16f, .025f));
         }},
        // A hoverbike: a long body over two glowing pads.
        {"bike", [](float x, float y) {
             const float body = Union(Box(x, y, .5f, .46f, .4f, .1f, .1f), Box(x, y, .34f, .3f, .1f, .1f, .05f));
             return Union(body, Union(Box(x, y, .26f, .7f, .14f, .05f, .05f), Box(x, y, .74f, .7f, .14f, .05f, .05f)));
         }},
        // Eight rays around a bright core: the burst of an opened box.
        {"burst", [](float x, float y) {
             const float a = std::atan2(y - .5f, x - .5f), r = std::hypot(x - .5f, y - .5f);
             // The cosine peaks every 45 degrees, giving eight rays that reach 0.46 and fall to
             // 0.2 between them; the sixth power narrows them.
             const float ray = r - (.2f + .26f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f));
             return Union(ray, Circle(x, y, .5f, .5f, .16f));
         }},
        // A soft round light that fades out towards its edge.
        {"glow", [](float x, float y) { return (std::hypot(x - .5f, y - .5f) - .2f) * .028f; }},
        {"close", [](float x, float y) {
             const float a = std::fabs((x - .5f) - (y - .5f)) * .7f - .07f, b = std::fabs((x - .5f) + (y - .5f)) * .7f - .07f;
             return std::max(Union(a, b), Box(x, y, .5f, .5f, .34f, .34f));
         }},
    };
    return shapes;
}

// Coverage from a signed distance, anti-aliased over one pixel.
uint8_t Coverage(float distance, int size) {
    // Multiplying by size converts the distance to pixels: half a pixel inside is opaque, the edge
    // itself gives 0.5 and half a pixel outside is clear. "glow" uses this with a tiny slope:
    // 0.028 * 192 is about 5.4, so it fades from radius 0.107 to 0.293. Changing its painted size
    // changes that softness.
    const float alpha = std::clamp(0.5f - distance * static_cast<float>(size), 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(alpha * 255.0f));
}

std::shared_ptr<Sprite> Paint(const Shape& shape, int size, const Vector4& border) {
    // Colour stays white even where alpha is zero, so blending between neighbouring pixels brings
    // in no dark fringe.
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 255);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Samples at pixel centres, so a 64-pixel icon starts at 0.5 / 64 and symmetric shapes
            // stay symmetric.
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
            const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
            rgba[static_cast<size_t>((py * size + px) * 4 + 3)] = Coverage(shape(x, y), size);
        }
    return Sprite::Create(Texture::Create(size, size, rgba.data()), border);
}

// Pictures shown large (the mystery box page) are painted finer so they stay smooth.
int SizeOf(std::string_view name) { return name == "gift" || name == "burst" || name == "glow" ? kLargeSize : kSize; }

std::shared_ptr<Sprite> RoundPanel() {
    // Shapes work in unit coordinates, so the radius becomes 18 / 48 = 0.375, while the border
    // below stays in pixels. Both come from one constant so the corners lie within the border.
    const float r = kRoundRadius / kRoundSize;
    return Paint([r](float x, float y) { return Box(x, y, .5f, .5f, .5f, .5f, r); }, kRoundSize,
                 Vector4(kRoundRadius));
}

}  // namespace

std::shared_ptr<Sprite> IconPainter::Get(std::string_view name) {
    // The std::less<> comparator lets a string_view be looked up without building a string.
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    // "round" is handled apart because it needs a border, which the shape table cannot carry.
    if (name == "round") sprite = RoundPanel();
    else if (auto shape = Shapes().find(name); shape != Shapes().end()) sprite = Paint(shape->second, SizeOf(name), Vector4(0.0f));
    // An unknown name leaves no entry, so the cache never holds null.
    if (sprite) made.emplace(std::string(name), sprite);
    return sprite;
}

}  // namespace kv
