/*
 * Draws white icons from distance formulas when they are first asked for, and keeps the finished
 * sprites. Get looks in its cache, then in the Shapes table, and last asks IconPainter. A shape
 * found in the table goes to Paint, which evaluates it at the centre of each pixel and lets
 * Coverage turn the distance into alpha. Shapes are combined by minimum and maximum, so an outline
 * lies where the result is zero.
 */
#include "content/dialogs/DialogIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ui/IconPainter.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kv {
namespace {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;

// Signed distance at a point of the unit square (x right, y down), negative inside.
using Shape = std::function<float(float x, float y)>;

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Measures from a box shrunk by r and then takes r off, so corners round while hw and hh stay the
// full half sizes; r must not exceed either. For half sizes .26 and .06 the centre gives -.06.
float Box(float x, float y, float cx, float cy, float hw, float hh, float r = 0.0f) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Ring(float x, float y, float r, float width) { return std::fabs(std::hypot(x - .5f, y - .5f) - r) - width; }

// A line segment of the given half width.
float Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Clamping t rounds the ends; the two ends must differ or this divides zero by zero.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - w;
}

// A star of `points` points: radius swings between inner and outer with the angle.
float Star(float x, float y, int points, float outer, float inner) {
    // The quarter turn puts angle zero straight up, where f is 1 and the radius is outer; half a
    // sector on, f is 0 and it is inner. The 4 pi added below keeps fmod's argument positive.
    const float a = std::atan2(y - .5f, x - .5f) + kPi / 2.0f;
    const float sector = 2.0f * kPi / static_cast<float>(points);
    const float f = std::fabs(std::fmod(a + 4.0f * kPi, sector) / sector - 0.5f) * 2.0f;
    return (std::hypot(x - .5f, y - .5f) - (inner + (outer - inner) * f)) * 0.7f;
}

// A five-pointed star with straight edges, point up; `inner` is the notch depth (0 to 1).
float Star5(float x, float y, float r, float inner) {
    const float k1x = 0.809017f, k1y = -0.587785f;
    // Mirrors the point into one half of one arm, first by the absolute value of x, then across
    // two slanted lines. y is flipped so that up is positive, which puts the star icon's tip at
    // .52 - .46 = .06.
    float px = std::fabs(x - .5f), py = .52f - y;
    const auto reflect = [&](float kx, float ky) {
        const float d = 2.0f * std::max(kx * px + ky * py, 0.0f);
        px -= d * kx;
        py -= d * ky;
    };
    reflect(k1x, k1y);
    reflect(-k1x, k1y);
    px = std::fabs(px);
    py -= r;
    // With the tip moved to the origin, this is the edge from tip to notch divided by r, so h runs
    // from 0 to r. At inner .5 the notches sit at half the tip's radius.
    const float bax = inner * -k1y, bay = inner * k1x - 1.0f;
    const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float side = py * bax - px * bay;
    return std::hypot(px - bax * h, py - bay * h) * (side < 0.0f ? -1.0f : 1.0f);
}

float Home(float x, float y) {
    // The slope formula grows about 1.5 times as fast as real distance, and the 0.7 below brings
    // it closer. The door runs to .88, past the body's bottom at .86, so it stays open below.
    const float roof = std::max(std::max(std::fabs(x - .5f) - (y - .12f) * 1.15f, y - .5f), .12f - y);
    const float body = Box(x, y, .5f, .66f, .26f, .2f, .03f);
    return Cut(Union(roof * 0.7f, body), Box(x, y, .5f, .76f, .07f, .12f));
}

float Note(float x, float y) {
    const float heads = Union(Circle(x, y, .3f, .74f, .12f), Circle(x, y, .7f, .66f, .12f));
    const float stems = Union(Box(x, y, .39f, .47f, .035f, .27f), Box(x, y, .79f, .4f, .035f, .27f));
    return Union(Union(heads, stems), Segment(x, y, .39f, .22f, .79f, .14f, .06f));
}

float Speaker(float x, float y) {
    const float cone = std::max(Box(x, y, .34f, .5f, .2f, .3f), std::fabs(y - .5f) - (x - .14f) * 1.1f - .1f);
    const float waves = std::max(Union(Ring(x, y, .2f, .035f), Ring(x, y, .34f, .035f)), .56f - x);
    return Union(Union(cone, Box(x, y, .2f, .5f, .08f, .13f)), std::max(waves, std::fabs(y - .5f) - (x - .5f) * 1.2f));
}

float Cloud(float x, float y) {
    const float puffs = Union(Union(Circle(x, y, .34f, .58f, .17f), Circle(x, y, .56f, .44f, .22f)), Circle(x, y, .74f, .6f, .15f));
    return Union(puffs, Box(x, y, .52f, .66f, .3f, .09f, .08f));
}

// A double arrow, left and right.
float Swipe(float x, float y) {
    const float bar = Box(x, y, .5f, .5f, .26f, .06f);
    const float left = std::max(std::fabs(y - .5f) - (x - .1f) * 0.9f, x - .38f);
    const float right = std::max(std::fabs(y - .5f) + (x - .9f) * 0.9f, .62f - x);
    return Union(bar, Union(left, right) * 0.7f);
}

float People(float x, float y) {
    const float one = Union(Circle(x, y, .36f, .34f, .13f), Box(x, y, .36f, .74f, .2f, .16f, .14f));
    const float two = Union(Circle(x, y, .68f, .38f, .11f), Box(x, y, .68f, .76f, .16f, .14f, .12f));
    return Union(one, two);
}

float Curve(float x, float y) {
    // The circle's centre lies below the square at y 1.1, so just its top shows, at 1.1 - .62 =
    // .48, where the dot sits.
    const float arc = std::max(std::fabs(std::hypot(x - .5f, y - 1.1f) - .62f) - .06f, y - .78f);
    return Union(arc, Circle(x, y, .5f, .48f, .1f));
}

// Straight sides down to the middle, then narrowing to a point.
float Shield(float x, float y) {
    // Both branches give .32 at y .5, so the sides meet without a step, and the width reaches 0 at
    // .88.
    const float half = y < .5f ? .32f : .32f * (.88f - y) / .38f;
    return std::max(std::max(std::fabs(x - .5f) - half, .14f - y), y - .88f) * 0.8f;
}

// A ring open at the top with a bar through the gap.
float Power(float x, float y) {
    return Union(Cut(Ring(x, y, .3f, .06f), Box(x, y, .5f, .2f, .13f, .2f)), Box(x, y, .5f, .32f, .055f, .2f, .05f));
}

float Video(float x, float y) {
    const float body = Box(x, y, .4f, .5f, .28f, .22f, .06f);
    const float lens = std::max(std::fabs(y - .5f) - (x - .66f) * 0.9f - .06f, x - .9f);
    return Union(body, lens);
}

float Gift(float x, float y) {
    const float box = Box(x, y, .5f, .64f, .32f, .24f, .03f);
    const float lid = Box(x, y, .5f, .36f, .36f, .08f, .03f);
    const float bows = Union(Circle(x, y, .4f, .2f, .09f), Circle(x, y, .6f, .2f, .09f));
    return Cut(Union(Union(box, lid), bows), Box(x, y, .5f, .6f, .05f, .4f));
}

const std::map<std::string, Shape, std::less<>>& Shapes() {
    static const std::map<std::string, Shape, std::less<>> shapes = {
        {"star", [](float x, float y) { return Star5(x, y, .46f, .5f); }},
        {"sparkle", [](float x, float y) { return Union(Star(x, y, 4, .46f, .1f), Circle(x, y, .5f, .5f, .08f)); }},
        {"home", Home},
        {"note", Note},
        {"speaker", Speaker},
        {"cloud", Cloud},
        {"swipe", Swipe},
        {"people", People},
        {"curve", Curve},
        {"shield", Shield},
        {"power", Power},
        {"video", Video},
        {"gift", Gift},
        {"ring", [](float x, float y) { return Ring(x, y, .44f, .06f); }},
    };
    return shapes;
}

// One pixel is 1/96 of the square, so the edge fades over one pixel: distance 0 gives 128, half a
// pixel inside gives 255 and half a pixel outside 0.
uint8_t Coverage(float distance) {
    const float alpha = std::clamp(0.5f - distance * static_cast<float>(kSize), 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(alpha * 255.0f));
}

std::shared_ptr<Sprite> Paint(const Shape& shape) {
    // All channels start at 255 and the loop changes alpha alone, so transparent pixels are white
    // too and filtering brings no dark fringe to the edge.
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / kSize, y = (static_cast<float>(py) + 0.5f) / kSize;
            rgba[static_cast<size_t>((py * kSize + px) * 4 + 3)] = Coverage(shape(x, y));
        }
    return Sprite::Create(Texture::Create(kSize, kSize, rgba.data()));
}

}  // namespace

std::shared_ptr<Sprite> DialogIcons::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto shape = Shapes().find(name);
    std::shared_ptr<Sprite> sprite = shape != Shapes().end() ? Paint(shape->second) : IconPainter::Get(name);
    // A null is not stored, so an unknown name goes through the lookup again on each call.
    if (sprite) made.emplace(std::string(name), sprite);
    return sprite;
}

}  // namespace kv
