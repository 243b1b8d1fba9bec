/*
 * Paints the surfaces of the track in code, pixel by pixel, and keeps one texture and one material
 * for each. A painter fills a Canvas from hashed noise with fixed seeds, so the same picture comes
 * out on each run, and the Canvas turns its bytes into a Texture. MaterialFor asks TextureFor,
 * which calls Paint the first time a surface is needed. On surfaces listed in MasksTint, alpha is
 * a mask rather than opacity: 1 takes the object's colour and 0 keeps the painted one.
 */
#include "content/track/TrackTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace kv {
namespace {

using Surface = TrackTextures::Surface;

// Mixes a grid position and a seed into 32 bits. The arithmetic is unsigned, so overflow wraps by
// definition, and equal inputs give equal results, which the tiling below depends on.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible.
float Random01(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffff) / 65535.0f; }

// Value noise that wraps every `period` cells, so the texture tiles without a seam.
float Noise(float x, float y, int period, uint32_t seed) {
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: with period 8, cell -1 becomes 7.
    const auto at = [&](int i, int j) {
        return Random01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Smoothstep weights: the slope is zero at the cell borders, so the grid does not show as
    // creases. A fraction of 0.25 becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float bottom = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Noise of a few octaves over a `size` square texture, in 0..1.
float Grain(int x, int y, int size, int cells, uint32_t seed) {
    float n = 0.0f, amp = 0.5f, total = 0.0f;
    for (int octave = 0; octave < 3; ++octave) {
        // Each octave doubles the cells and uses the same number as its period, so it wraps
        // exactly at the texture's edge. With 8 cells on 128 pixels the cells are 16, 8 and 4
        // pixels wide.
        const int f = cells << octave;
        n += amp * Noise(static_cast<float>(x) * f / size, static_cast<float>(y) * f / size, f, seed + octave);
        total += amp;
        amp *= 0.5f;
    }
    // The weights 0.5, 0.25 and 0.125 add up to 0.875; dividing by that sum brings the range back
    // to 0..1.
    return n / total;
}

// An RGBA image of 8 bits per channel, stored row by row and starting as opaque white. Set does
// not check its coordinates, so x must lie in 0..w-1 and y in 0..h-1.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height) * 4, 255) {}
    void Set(int x, int y, float r, float g, float b, float a = 1.0f) {
        uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
        // Clamping comes before the cast, since some painters go above 1: PaintLeaves can reach
        // about 1.15. The added 0.5 rounds to the nearest step, so 0.5 is stored as 128.
        const auto c = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        p[0] = c(r);
        p[1] = c(g);
        p[2] = c(b);
        p[3] = c(a);
    }
    void Grey(int x, int y, float v, float a = 1.0f) { Set(x, y, v, v, v, a); }
    std::shared_ptr<Texture> Make() const { return Texture::Create(w, h, px.data(), Texture::Filter::Tiled); }
};

// Crushed stone: cells of light and dark stones with dark gaps between them.
std::shared_ptr<Texture> PaintBallast() {
    const int n = 128, cells = 20;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Nearest and second-nearest jittered cell centre: the stones' edges are where they meet.
            float best = 1e9f, second = 1e9f;
            // The wrapped cell of the nearest centre, kept so that all pixels of one stone share
            // its brightness.
            int bi = 0, bj = 0;
            const float cx = static_cast<float>(x) * cells / n, cy = static_cast<float>(y) * cells / n;
            // Each centre stays within its own cell, so the search takes the pixel's cell and its
            // eight neighbours.
            for (int j = static_cast<int>(cy) - 1; j <= static_cast<int>(cy) + 1; ++j)
                for (int i = static_cast<int>(cx) - 1; i <= static_cast<int>(cx) + 1; ++i) {
                    // The random offset comes from the wrapped cell but the position from the
                    // unwrapped one. Cell -1 thus borrows the stone of cell 19 and places it left
                    // of the edge, and stones cut by the border continue on the other side.
                    const int wi = (i + cells) % cells, wj = (j + cells) % cells;
                    const float px = static_cast<float>(i) + Random01(wi, wj, 11), py = static_cast<float>(j) + Random01(wi, wj, 12);
                    const float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                    if (d < best) {
                        // The former nearest moves down to second place; without this step the
                        // edge distance would be measured against the wrong stone.
                        second = best;
                        best = d;
                        bi = wi;
                        bj = wj;
                    } else if (d < second) {
                        second = d;
                    }
                }
            // The two distances are equal on the border between stones, giving 0 and the darkest
            // tone. The factor 4 reaches full brightness once they differ by a quarter of a cell.
            const float edge = std::clamp((std::sqrt(second) - std::sqrt(best)) * 4.0f, 0.0f, 1.0f);
            const float stone = 0.7f + 0.3f * Random01(bi, bj, 13);
            const float v = stone * (0.62f + 0.38f * edge) * (0.9f + 0.1f * Grain(x, y, n, 8, 14));
            c.Set(x, y, v, v * 0.98f, v * 0.95f);
        }
    return c.Make();
}

// Wood along u with grain lines and a few knots.
std::shared_ptr<Texture> PaintWood() {
    const int n = 64;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The sine gives a grain line about every 4.8 pixels (2π / 1.3), and the noise pushes
            // it by up to 3 pixels so that the lines waver.
            const float ring = 0.5f + 0.5f * std::sin((static_cast<float>(y) + 3.0f * Noise(x / 8.0f, y / 8.0f, 8, 21)) * 1.3f);
            const float v = 0.72f + 0.18f * ring + 0.1f * Grain(x, y, n, 4, 22);
            c.Set(x, y, v, v * 0.92f, v * 0.84f);
        }
    return c.Make();
}

// Bricks in running bond: 8 courses and 4 bricks per course; mortar is untinted.
float BrickAt(int x, int y, int n, float* mortar) {
    const int courses = 8, perCourse = 4;
    // For n = 128 a course is 16 pixels high and a brick 32 wide. The sizes are whole-number
    // divisions, so n should be a multiple of 8.
    const int ch = n / courses, bw = n / perCourse;
    const int course = y / ch;
    // Odd courses move by half a brick. The course count is even, so the pattern also meets itself
    // from top to bottom.
    const int shifted = x + (course % 2) * (bw / 2);
    // The remainder joins the brick cut by the side edge: at x = 120 in an odd course, shifted is
    // 136 and 136 / 32 = 4 becomes 0, the same brick as at x = 0, so both halves get one
    // brightness.
    const int brick = (shifted / bw) % perCourse;
    const bool joint = (y % ch) < 2 || (shifted % bw) < 2;
    *mortar = joint ? 1.0f : 0.0f;
    return 0.78f + 0.22f * Random01(brick, course, 31);
}

std::shared_ptr<Texture> PaintBrick() {
    const int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float mortar = 0.0f;
            const float b = BrickAt(x, y, n, &mortar) * (0.92f + 0.08f * Grain(x, y, n, 16, 32));
            // Mortar gets alpha 0 to stay grey, while the brick is painted as a grey brightness
            // with alpha 1 for the tint to colour.
            if (mortar > 0.5f)
                c.Grey(x, y, 0.78f + 0.06f * Grain(x, y, n, 16, 33), 0.0f);
            else
                c.Grey(x, y, b, 1.0f);
        }
    return c.Make();
}

// One window bay of a brick house: a lit or dark pane with a frame and a sill, bricks around it.
std::shared_ptr<Texture> PaintFacade() {
    const int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float mortar = 0.0f;
            // Doubling the coordinates halves the bricks to 16 by 8 pixels and repeats the pattern
            // twice each way. Since the doubled values are even, the joints shrink to one pixel.
            const float b = BrickAt(x % 64 * 2, y % 64 * 2, n, &mortar) * (0.92f + 0.08f * Grain(x, y, n, 16, 34));
            const bool frame = x >= 36 && x < 92 && y >= 26 && y < 100;
            const bool pane = x >= 41 && x < 87 && y >= 31 && y < 95;
            const bool mullion = (x >= 62 && x < 66) || (y >= 58 && y < 62);
            const bool sill = x >= 32 && x < 96 && y >= 100 && y < 106;
            // The order of the tests matters: the frame's rectangle also covers the pane, so the
            // pane comes first. Pixels of the mullion skip the pane branch and are picked up by
            // the frame.
            if (sill) {
                c.Grey(x, y, 0.86f, 0.0f);
            } else if (pane && !mullion) {
                // Sky reflected in the upper left, darker glass below.
                const float t = static_cast<float>((x - 41) + (y - 31)) / 110.0f;
                // The bright corner takes the pixels whose offsets from the pane's top left add up
                // to 38 or less, since 38 / 110 is below 0.35 and 39 / 110 is not.
                const float glint = t < 0.35f ? 0.25f : 0.0f;
                c.Set(x, y, 0.22f + glint, 0.32f + glint, 0.44f + glint, 0.0f);
            } else if (frame) {
                c.Grey(x, y, 0.93f, 0.0f);
            } else if (mortar > 0.5f) {
                c.Grey(x, y, 0.74f, 0.0f);
            } else {
                c.Grey(x, y, b, 1.0f);
            }
        }
    return c.Make();
}

// Cast concrete: mottled, with the joint of a panel along two edges.
std::shared_ptr<Texture> PaintConcrete() {
    const int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Two edges are enough: when the texture repeats, the neighbouring tile supplies the
            // joint on the other two sides.
            const bool joint = x < 2 || y < 2;
            // Darkens about 3 pixels in 100, each chosen on its own.
            const float pores = Random01(x, y, 41) > 0.97f ? 0.85f : 1.0f;
            const float v = (0.8f + 0.2f * Grain(x, y, n, 8, 42)) * pores * (joint ? 0.62f : 1.0f);
            c.Grey(x, y, v);
        }
    return c.Make();
}

// One bay of a carriage, top to bottom over the body's height: roof edge, window band with two
// windows and a door, a cream stripe, the lower body and a dark skirt. The body (alpha 1) takes
// the train's colour.
std::shared_ptr<Texture> PaintLivery() {
    const int w = 256, h = 128;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both run from 0 to just below 1, so the layout below is in fractions of the bay and
            // does not depend on the pixel size.
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            const bool door = u >= 0.42f && u < 0.58f && v >= 0.2f && v < 0.9f;
            // Besides the outline, this includes the line where the two door leaves meet: 0.004 is
            // just over one pixel of 1/256, so it is three pixels wide.
            const bool doorEdge = door && (u < 0.43f || u >= 0.57f || v < 0.21f || std::fabs(u - 0.5f) < 0.004f);
            const bool doorWindow = door && v >= 0.26f && v < 0.5f && std::fabs(u - 0.5f) > 0.012f && u > 0.445f && u < 0.555f;
            const bool window = v >= 0.22f && v < 0.48f && ((u >= 0.05f && u < 0.35f) || (u >= 0.65f && u < 0.95f));
            const bool windowFrame = v >= 0.2f && v < 0.5f && ((u >= 0.04f && u < 0.36f) || (u >= 0.64f && u < 0.96f));
            const bool stripe = v >= 0.56f && v < 0.62f;
            const bool skirt = v >= 0.9f;
            const float shade = 0.94f + 0.06f * (1.0f - v);
            // The glass must be tested before windowFrame, whose larger rectangle contains it. The
            // stripe leaves out the door, so the door falls through to the last branch and takes
            // the body colour.
            if (window || doorWindow) {
                // The fractional part of 3u + 2v makes slanted streaks of light. Both factors are
                // whole numbers, so the streaks continue across the edges of a repeated bay.
                const float glint = (u * 3.0f + v * 2.0f - std::floor(u * 3.0f + v * 2.0f)) < 0.18f ? 0.22f : 0.0f;
                c.Set(x, y, 0.16f + glint, 0.22f + glint, 0.3f + glint, 0.0f);
            } else if (doorEdge) {
                c.Grey(x, y, 0.35f, 1.0f);
            } else if (windowFrame) {
                c.Grey(x, y, 0.2f, 0.0f);
            } else if (skirt) {
                c.Grey(x, y, 0.22f + 0.05f * Grain(x, y, h, 8, 51), 0.0f);
            } else if (stripe && !door) {
                c.Set(x, y, 0.96f, 0.94f, 0.86f, 0.0f);
            } else {
                c.Grey(x, y, shade, 1.0f);
            }
        }
    return c.Make();
}

// Diagonal warning stripes: the tinted colour and white.
std::shared_ptr<Texture> PaintStripes() {
    const int n = 64;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Each band is 16 pixels along x + y, so a sum of 20 falls in band 1 and is white.
            // Crossing the texture adds 64, or four bands, which keeps the colours in step at the
            // seams.
            const bool white = ((x + y) / (n / 4)) % 2 == 1;
            if (white)
                c.Grey(x, y, 0.97f, 0.0f);
            else
                c.Grey(x, y, 1.0f, 1.0f);
        }
    return c.Make();
}

// Corrugated roofing with a little weathering.
std::shared_ptr<Texture> PaintRoof() {
    const int n = 64;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Eight full waves fit across the 64 pixels, so a ridge comes every 8 pixels and the
            // last one joins the first.
            const float ridge = 0.5f + 0.5f * std::cos(static_cast<float>(x) / n * 6.2831853f * 8.0f);
            const float v = (0.72f + 0.28f * ridge) * (0.85f + 0.15f * Grain(x, y, n, 4, 61));
            c.Grey(x, y, v);
        }
    return c.Make();
}

// Clumps of leaves, light on top and dark in the gaps.
std::shared_ptr<Texture> PaintLeaves() {
    const int n = 64;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float g = Grain(x, y, n, 8, 71);
            // Halving the coordinates gives blocks of 2 by 2 pixels, and about three in ten of
            // them are brightened.
            const float leaf = Random01(x / 2, y / 2, 72) > 0.7f ? 1.1f : 1.0f;
            const float v = (0.45f + 0.6f * g) * leaf;
            c.Set(x, y, v * 0.9f, v, v * 0.85f);
        }
    return c.Make();
}

// Boards of a crate with their gaps and nails.
std::shared_ptr<Texture> PaintPlanks() {
    const int n = 64;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int board = y / 16;
            const bool gap = y % 16 < 1;
            const bool nail = (x % 32 == 4 || x % 32 == 5) && (y % 16 == 8 || y % 16 == 9);
            // The gap is tested first, then the nail; what is left is wood, with one base
            // brightness per board. Nails are 2 by 2 pixels, halfway up each board.
            const float v = gap ? 0.45f : nail ? 0.4f : (0.78f + 0.12f * Random01(board, 0, 81)) * (0.85f + 0.15f * Grain(x, y, n, 8, 82));
            c.Set(x, y, v, v * 0.95f, v * 0.9f);
        }
    return c.Make();
}

// A surface without a case here gets no texture, so a new one needs an entry in this switch as
// well as in Names and Tile.
std::shared_ptr<Texture> Paint(Surface s) {
    switch (s) {
        case Surface::plain: return nullptr;
        case Surface::ballast: return PaintBallast();
        case Surface::wood: return PaintWood();
        case Surface::facade: return PaintFacade();
        case Surface::brick: return PaintBrick();
        case Surface::concrete: return PaintConcrete();
        case Surface::livery: return PaintLivery();
        case Surface::stripes: return PaintStripes();
        case Surface::roof: return PaintRoof();
        case Surface::leaves: return PaintLeaves();
        case Surface::planks: return PaintPlanks();
    }
    return nullptr;
}

// These are the surfaces whose painters write alpha 0 somewhere. A painter that starts to do so
// must be added here, or its alpha will not be marked as a tint mask.
bool MasksTint(Surface s) {
    return s == Surface::facade || s == Surface::brick || s == Surface::livery || s == Surface::stripes;
}

// The empty name counts as plain. The map is built on the first call, so it does not depend on the
// order in which global objects are created.
const std::map<std::string, Surface>& Names() {
    static const std::map<std::string, Surface> names = {
        {"", Surface::plain},           {"plain", Surface::plain},     {"ballast", Surface::ballast},
        {"wood", Surface::wood},        {"facade", Surface::facade},   {"brick", Surface::brick},
        {"concrete", Surface::concrete}, {"livery", Surface::livery},  {"stripes", Surface::stripes},
        {"roof", Surface::roof},        {"leaves", Surface::leaves},   {"planks", Surface::planks}};
    return names;
}

// Sizes both caches and rests on planks being the last enumerator. A surface added after it would
// index past the arrays unless this line changes too.
constexpr size_t kSurfaces = static_cast<size_t>(Surface::planks) + 1;

}  // namespace

// The result is positive for each surface; plain and values outside the switch give 1.
float TrackTextures::Tile(Surface s) {
    switch (s) {
        case Surface::ballast: return 4.0f;
        case Surface::wood: return 2.0f;
        case Surface::facade: return 4.0f;
        case Surface::brick: return 2.0f;
        case Surface::concrete: return 5.0f;
        case Surface::livery: return 7.5f;
        case Surface::stripes: return 1.0f;
        case Surface::roof: return 2.0f;
        case Surface::leaves: return 2.0f;
        case Surface::planks: return 2.0f;
        case Surface::plain: break;
    }
    return 1.0f;
}

// The livery shows the whole height of a carriage once, from roof edge to skirt; repeated upwards
// it would stack rows of windows.
bool TrackTextures::FitsHeight(Surface s) { return s == Surface::livery; }

std::shared_ptr<Texture> TrackTextures::TextureFor(Surface s) {
    static std::array<std::shared_ptr<Texture>, kSurfaces> textures;
    auto& t = textures[static_cast<size_t>(s)];
    // For plain, Paint returns null, so the slot stays empty and each call yields null again.
    // Other textures stay alive until the program ends, because the static array holds a
    // reference.
    if (!t) t = Paint(s);
    return t;
}

// All users of a surface receive the same Material object, so a change made through one pointer
// shows on the others. Its colour is white, and for plain it has no texture.
std::shared_ptr<Material> TrackTextures::MaterialFor(Surface s) {
    static std::array<std::shared_ptr<Material>, kSurfaces> materials;
    auto& m = materials[static_cast<size_t>(s)];
    if (!m) {
        m = Material::Create(Color(1.0f));
        m->texture = TextureFor(s);
        m->tintMask = MasksTint(s);
    }
    return m;
}

// On an unknown name `surface` is left untouched, so the caller's default survives. The pointer
// must not be null when the name is known.
bool TrackTextures::Parse(const std::string& name, Surface* surface) {
    const auto it = Names().find(name);
    if (it == Names().end()) return false;
    *surface = it->second;
    return true;
}

}  // namespace kv
