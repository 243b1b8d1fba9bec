/*
 * Draws a picture and assembles a 3D model for each mission token kind, then files the pairs in
 * Modules::listMissions. A picture starts as a signed distance function over a unit square, which
 * is sampled at each pixel for colour and coverage. A model starts as a list of meshes with
 * placements and colours, which ItemParts turns into an object. Both take their base colour from
 * one table indexed by kind. Pictures are cached after the first request; models are not.
 */
#include "content/items/MissionTokens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "content/items/ItemParts.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"
#include "state/Modules.h"

namespace kv {
namespace {

using Part = ItemParts::Part;
using Parts = std::vector<Part>;
constexpr int kIconSize = 64;
constexpr float kRim = 0.045f;

struct Look {
    const char* name;
    Color color;
};
// Rows are looked up by the numeric value of Kind, so their order must follow the enum. A kind
// added there without a row here still compiles, but its name is null.
const std::array<Look, MissionTokens::count> kLooks = {{{"TokenStar", Rgba(255, 200, 30)},
                                                         {"TokenGem", Rgba(60, 210, 255)},
                                                         {"TokenHeart", Rgba(240, 60, 90)},
                                                         {"TokenBolt", Rgba(255, 140, 20)},
                                                         {"TokenCrown", Rgba(170, 90, 240)},
                                                         {"TokenClover", Rgba(70, 200, 90)}}};

Matrix4 TokenAt(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f)) {
    return ItemParts::At(p, euler, scale);
}

Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// ---- pictures: signed distances in the unit square (x right, y down), negative inside ----------

using Shape = std::function<float(float, float)>;
struct Point {
    float x, y;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Outside, the positive parts of qx and qy give the distance to the nearest side or corner.
// Inside, both are negative and the larger one counts: at the centre of the clover's stem they are
// -0.045 and -0.16, so the result is -0.045.
float Box(float x, float y, float cx, float cy, float hw, float hh) {
    const float qx = std::fabs(x - cx) - hw, qy = std::fabs(y - cy) - hh;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// Finds the nearest edge and takes the sign from edge crossings. The outline closes itself because
// j starts at the last vertex. The list must not be empty and neighbouring vertices must differ,
// or t becomes 0 / 0.
float Polygon(float x, float y, const std::vector<Point>& v) {
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        // The clamp keeps the projection on the segment, so past an end the distance is measured
        // to the vertex and not to the endless line.
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // A level ray from the point flips the sign at each edge it crosses, and an odd number of
        // flips means inside. Testing >= at one end and < at the other keeps a vertex shared by
        // two edges from upsetting the count.
        const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Tips fall on even steps and notches on odd ones. The walk starts at -90 degrees because y points
// down here, which puts the first tip on top: (0.5, 0.54 - 0.46) for the star icon.
std::vector<Point> StarPoints(float cx, float cy, float outer, float inner) {
    std::vector<Point> p;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The outlines are captured by value because the returned function outlives this call. Where a
// picture has several pieces, the smallest distance joins them: inside one piece is inside the
// whole.
Shape ShapeOf(MissionTokens::Kind kind) {
    switch (kind) {
        case MissionTokens::star: {
            const std::vector<Point> star = StarPoints(0.5f, 0.54f, 0.46f, 0.2f);
            return [star](float x, float y) { return Polygon(x, y, star); };
        }
        case MissionTokens::gem: {
            const std::vector<Point> gem = {{0.3f, 0.2f}, {0.7f, 0.2f}, {0.9f, 0.4f}, {0.5f, 0.9f}, {0.1f, 0.4f}};
            return [gem](float x, float y) { return Polygon(x, y, gem); };
        }
        case MissionTokens::heart: {
            const std::vector<Point> tip = {{0.12f, 0.44f}, {0.88f, 0.44f}, {0.5f, 0.88f}};
            return [tip](float x, float y) {
                return std::min({Circle(x, y, 0.31f, 0.36f, 0.2f), Circle(x, y, 0.69f, 0.36f, 0.2f), Polygon(x, y, tip)});
            };
        }
        case MissionTokens::bolt: {
            const std::vector<Point> bolt = {{0.6f, 0.06f}, {0.2f, 0.56f}, {0.46f, 0.56f},
                                             {0.36f, 0.94f}, {0.8f, 0.4f},  {0.54f, 0.4f},
                                             {0.68f, 0.06f}};
            return [bolt](float x, float y) { return Polygon(x, y, bolt); };
        }
        case MissionTokens::crown: {
            const std::vector<Point> crown = {{0.1f, 0.8f}, {0.1f, 0.28f}, {0.32f, 0.5f}, {0.5f, 0.16f},
                                              {0.68f, 0.5f}, {0.9f, 0.28f}, {0.9f, 0.8f}};
            return [crown](float x, float y) { return Polygon(x, y, crown); };
        }
        default:
            // The leaf centres are 0.2 from the middle but their radius is only 0.18, so the small
            // circle at (0.5, 0.5) closes the gap between them.
            return [](float x, float y) {
                return std::min({Circle(x, y, 0.5f, 0.3f, 0.18f), Circle(x, y, 0.3f, 0.5f, 0.18f),
                                 Circle(x, y, 0.7f, 0.5f, 0.18f), Circle(x, y, 0.5f, 0.5f, 0.12f),
                                 Box(x, y, 0.52f, 0.78f, 0.045f, 0.16f)});
            };
    }
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The shape in its colour with a darker rim, anti-aliased over one pixel.
std::shared_ptr<Sprite> Paint(const Shape& shape, const Color& color) {
    const Color rim = Shade(color, 0.55f);
    std::vector<uint8_t> rgba(static_cast<size_t>(kIconSize * kIconSize * 4), 0);
    const float pixel = 1.0f / static_cast<float>(kIconSize);
    for (int py = 0; py < kIconSize; ++py)
        for (int px = 0; px < kIconSize; ++px) {
            const float d = shape((static_cast<float>(px) + 0.5f) * pixel, (static_cast<float>(py) + 0.5f) * pixel);
            // Turns distance into coverage: 0.5 on the outline, 1 from half a pixel inside it and
            // 0 from half a pixel outside.
            const float alpha = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            // The same ramp moved inwards by kRim; the band between the two ramps shows the rim
            // colour.
            const float inner = std::clamp(0.5f - (d + kRim) / pixel, 0.0f, 1.0f);
            // Outside the shape inner is 0, so even fully transparent pixels hold the rim colour,
            // and texture filtering does not mix black into the edge.
            const Color c = rim * (1.0f - inner) + color * inner;
            uint8_t* out = &rgba[static_cast<size_t>((py * kIconSize + px) * 4)];
            out[0] = Channel(c.r);
            out[1] = Channel(c.g);
            out[2] = Channel(c.b);
            out[3] = Channel(alpha);
        }
    return Sprite::Create(Texture::Create(kIconSize, kIconSize, rgba.data()));
}

// ---- models, centred on the pickup point --------------------------------------------------------

Parts StarModel(const Color& c) {
    Parts p = {{MeshBuilder::Cylinder(0.26f, 0.2f, 10), TokenAt(Vector3(0.0f), {90, 0, 0}), c}};
    for (int i = 0; i < 5; ++i) {
        const float a = 72.0f * static_cast<float>(i);
        // An arm is longest along its own y, so one rolled by a must be pushed out in direction a
        // + 90: for i = 0 it stands upright at (0, 0.32).
        const float r = glm::radians(a + 90.0f);
        p.push_back({MeshBuilder::Box({0.22f, 0.46f, 0.16f}), TokenAt({0.32f * std::cos(r), 0.32f * std::sin(r), 0}, {0, 0, a}), c});
    }
    return p;
}

Parts GemModel(const Color& c) {
    return {{MeshBuilder::Sphere(0.5f, 6, 3), TokenAt(Vector3(0.0f), Vector3(0.0f), {1.0f, 1.25f, 0.7f}), c},
            {MeshBuilder::Sphere(0.14f, 6, 3), TokenAt({-0.16f, 0.22f, 0.24f}), Rgba(235, 250, 255)}};
}

Parts HeartModel(const Color& c) {
    return {{MeshBuilder::Sphere(0.3f, 12, 8), TokenAt({-0.2f, 0.12f, 0}, Vector3(0.0f), {1, 1, 0.7f}), c},
            {MeshBuilder::Sphere(0.3f, 12, 8), TokenAt({0.2f, 0.12f, 0}, Vector3(0.0f), {1, 1, 0.7f}), c},
            {MeshBuilder::RoundedBox({0.44f, 0.44f, 0.4f}, 0.06f), TokenAt({0, -0.12f, 0}, {0, 0, 45}), c}};
}

Parts BoltModel(const Color& c) {
    return {{MeshBuilder::Box({0.18f, 0.6f, 0.18f}), TokenAt({0.1f, 0.3f, 0}, {0, 0, -25}), c},
            {MeshBuilder::Box({0.48f, 0.15f, 0.18f}), TokenAt({0.0f, 0.0f, 0}), c},
            {MeshBuilder::Box({0.18f, 0.6f, 0.18f}), TokenAt({-0.1f, -0.3f, 0}, {0, 0, -25}), c}};
}

Parts CrownModel(const Color& c) {
    const Color gold = Rgba(255, 210, 60);
    Parts p = {{MeshBuilder::Cylinder(0.42f, 0.34f, 14), TokenAt({0, -0.2f, 0}), c},
               {MeshBuilder::Cylinder(0.44f, 0.08f, 14), TokenAt({0, -0.36f, 0}), gold}};
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * static_cast<float>(i));
        // Sine goes to x and cosine to z, so yawing the spike by the same angle keeps one of its
        // faces turned outwards.
        const Vector3 at{0.34f * std::sin(a), 0.12f, 0.34f * std::cos(a)};
        p.push_back({MeshBuilder::Box({0.14f, 0.36f, 0.14f}), TokenAt(at, {0, 72.0f * static_cast<float>(i), 0}), c});
        p.push_back({MeshBuilder::Sphere(0.09f, 8, 5), TokenAt(at + Vector3(0, 0.22f, 0)), gold});
    }
    return p;
}

Parts CloverModel(const Color& c) {
    Parts p;
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        p.push_back({MeshBuilder::Sphere(0.22f, 12, 8), TokenAt({0.22f * std::cos(a), 0.1f + 0.22f * std::sin(a), 0}, Vector3(0.0f), {1, 1, 0.5f}), c});
    }
    p.push_back({MeshBuilder::Box({0.08f, 0.4f, 0.08f}), TokenAt({0.06f, -0.34f, 0}, {0, 0, 15}), Shade(c, 0.7f)});
    return p;
}

Parts ModelParts(MissionTokens::Kind kind) {
    const Color c = kLooks[static_cast<size_t>(kind)].color;
    switch (kind) {
        case MissionTokens::star: return StarModel(c);
        case MissionTokens::gem: return GemModel(c);
        case MissionTokens::heart: return HeartModel(c);
        case MissionTokens::bolt: return BoltModel(c);
        case MissionTokens::crown: return CrownModel(c);
        default: return CloverModel(c);
    }
}

}  // namespace

const char* MissionTokens::Name(Kind kind) { return kLooks[static_cast<size_t>(kind)].name; }

// The array lives as long as the process, so callers asking for the same kind share one sprite.
// The kind must be below count, as it is used as an index unchecked.
std::shared_ptr<Sprite> MissionTokens::Icon(Kind kind) {
    static std::array<std::shared_ptr<Sprite>, count> made;
    std::shared_ptr<Sprite>& icon = made[static_cast<size_t>(kind)];
    if (!icon) icon = Paint(ShapeOf(kind), kLooks[static_cast<size_t>(kind)].color);
    return icon;
}

// The model is made first because the glow hangs under its transform. The alpha is changed on a
// copy, so the table keeps its colour.
GameObject* MissionTokens::BuildModel(Kind kind, Transform* parent) {
    GameObject* model = ItemParts::Model(Name(kind), parent, ModelParts(kind));
    Color halo = kLooks[static_cast<size_t>(kind)].color;
    halo.a = 0.35f;
    ItemParts::Glow("Halo", model->transform(), {{MeshBuilder::Sphere(0.85f, 12, 8), TokenAt(Vector3(0.0f)), Color(1.0f)}}, halo);
    return model;
}

void MissionTokens::Register() {
    // The filled list is itself the marker, so an entry put there by other code before the first
    // call would keep the tokens from being built.
    if (!Modules::listMissions.empty()) return;  // built once per process
    GameObject* root = GameObject::Create("ListMissions");
    root->SetActive(false);  // templates stay inactive
    DontDestroyOnLoad(root);
    for (int k = 0; k < count; ++k) {
        const auto kind = static_cast<Kind>(k);
        Modules::listMissions.emplace_back(Icon(kind), BuildModel(kind, root->transform()));
    }
}

}  // namespace kv
