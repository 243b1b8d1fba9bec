/*
 * Builds a small endless-runner scene in code: a town along a three-lane track, with barriers,
 * coins and a hero at the origin. Build sets the look and the camera, creates the shared meshes
 * and materials as a Kit, and lays out ten segments with scenery. Obstacles come next, and coins
 * last of all on the track, because their height depends on the obstacles. Positions along the
 * track are computed as distances from the hero and turned by SegmentAt into a segment and a local
 * offset, so objects are children of the segment they stand on. The counts come from
 * DemoScene::options, which must be set before the scene is loaded.
 */
#include "content/demo/DemoScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "content/demo/Spinner.h"
#include "content/demo/TrackScroller.h"
#include "content/demo/WorldSway.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace kv {
namespace {

constexpr int kSegments = 10;
constexpr float kSegmentLength = 20.0f;
constexpr float kLaneWidth = 2.5f;
// 10 * 20 = 200 units. Obstacles and coins are spread over this length, so they thin out when it
// grows and their counts stay the same.
constexpr float kTrackLength = kSegments * kSegmentLength;
constexpr float kFirstCoinZ = 8.0f;

const Color kHorizon = Rgba(206, 230, 250);
const Color kSkyTop = Rgba(74, 146, 240);

using Part = MeshBuilder::Part;

Matrix4 At(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }
// Turns the mesh about its own origin first and moves it afterwards.
Matrix4 At(const Vector3& p, const Vector3& eulerDegrees) { return At(p) * glm::mat4_cast(EulerToQuaternion(eulerDegrees)); }

// The position is relative to the parent; a null parent is used for objects at the top of the
// scene.
GameObject* Place(const char* name, Transform* parent, const Vector3& position, int layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->SetLayer(layer);
    return go;
}

// The mesh and material are shared pointers, so repeated objects such as trees and coins can all
// refer to one copy from the Kit.
GameObject* Model(const char* name, Transform* parent, const Vector3& position, int layer,
                  const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    GameObject* go = Place(name, parent, position, layer);
    go->AddComponent<MeshRenderer>(mesh, material);
    return go;
}

// One stretch of track: gravel bed, sleepers and rails in three lanes, kerbs and grass.
std::shared_ptr<Mesh> TrackSegmentMesh() {
    // Long pieces are cut into ten slices of 2 units, because a strip with vertices just at its
    // ends could not follow the world bend set in SetUpLook.
    const int bendSteps = 10;
    std::vector<Part> parts;
    parts.push_back({MeshBuilder::Plane(9.4f, kSegmentLength, 1, bendSteps), Matrix4(1.0f), Rgba(168, 152, 136)});
    const auto sleeper = MeshBuilder::Box({2.0f, 0.1f, 0.32f});
    const auto rail = MeshBuilder::Box({0.12f, 0.14f, kSegmentLength}, bendSteps);
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = lane * kLaneWidth;
        // Gives 16 sleepers per lane, from z = -9.4 to 9.35. The next segment's first one is at 20
        // - 9.4 = 10.6, so the spacing of 1.25 carries on across the seam.
        for (float z = -kSegmentLength * 0.5f + 0.6f; z < kSegmentLength * 0.5f; z += 1.25f)
            parts.push_back({sleeper, At({x, 0.05f, z}), Rgba(122, 86, 62)});
        // The rails span y 0.10 to 0.24 and so rest on the sleepers, whose tops are at 0.10.
        for (float side : {-0.72f, 0.72f}) parts.push_back({rail, At({x + side, 0.17f, 0.0f}), Rgba(205, 210, 220)});
    }
    const auto kerb = MeshBuilder::Box({0.5f, 0.35f, kSegmentLength}, bendSteps);
    const auto grass = MeshBuilder::Plane(40.0f, kSegmentLength, 2, bendSteps);
    // The strips join without gaps: gravel ends at 4.7, the kerb covers 4.7 to 5.2, and the 40
    // wide grass starts at 25.2 - 20 = 5.2.
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back({kerb, At({side * 4.95f, 0.17f, 0.0f}), Rgba(236, 228, 214)});
        parts.push_back({grass, At({side * 25.2f, -0.02f, 0.0f}), Rgba(112, 190, 96)});
    }
    return MeshBuilder::Merge(parts);
}

std::shared_ptr<Mesh> TreeMesh() {
    // The trunk stands on y = 0, so scaling a tree in AddScenery keeps it on the ground.
    return MeshBuilder::Merge({
        {MeshBuilder::Cylinder(0.18f, 1.4f, 8), At({0.0f, 0.7f, 0.0f}), Rgba(120, 84, 58)},
        {MeshBuilder::Sphere(1.0f, 10, 8), At({0.0f, 2.0f, 0.0f}), Rgba(76, 160, 82)},
        {MeshBuilder::Sphere(0.7f, 10, 8), At({0.35f, 2.7f, 0.15f}), Rgba(98, 182, 92)},
    });
}

// Far away a few pixels tall: plain boxes in the same colours stand in (Mesh::SetFarMesh).
constexpr float kFarDetail = 30.0f;

// Keeps the size and colours of the board and legs, so the outline hardly changes when the meshes
// swap; the white stripe and the feet are left out.
std::shared_ptr<Mesh> FarBarrierMesh() {
    const auto leg = MeshBuilder::Box({0.14f, 0.9f, 0.14f});
    return MeshBuilder::Merge({
        {MeshBuilder::Box({2.1f, 0.7f, 0.3f}), At({0.0f, 1.05f, 0.0f}), Rgba(232, 72, 58)},
        {leg, At({-0.8f, 0.45f, 0.0f}), Rgba(90, 96, 110)},
        {leg, At({0.8f, 0.45f, 0.0f}), Rgba(90, 96, 110)},
    });
}

std::shared_ptr<Mesh> BarrierMesh() {
    const auto leg = MeshBuilder::Cylinder(0.07f, 0.9f, 8);
    const auto foot = MeshBuilder::Box({0.3f, 0.08f, 0.6f});
    auto mesh = MeshBuilder::Merge({
        {MeshBuilder::RoundedBox({2.1f, 0.7f, 0.3f}, 0.08f, 2), At({0.0f, 1.05f, 0.0f}), Rgba(232, 72, 58)},
        {MeshBuilder::Box({2.14f, 0.2f, 0.32f}), At({0.0f, 1.05f, 0.0f}), Rgba(250, 248, 240)},
        {leg, At({-0.8f, 0.45f, 0.0f}), Rgba(90, 96, 110)},
        {leg, At({0.8f, 0.45f, 0.0f}), Rgba(90, 96, 110)},
        {foot, At({-0.8f, 0.04f, 0.0f}), Rgba(70, 74, 86)},
        {foot, At({0.8f, 0.04f, 0.0f}), Rgba(70, 74, 86)},
    });
    mesh->SetFarMesh(FarBarrierMesh(), kFarDetail);
    return mesh;
}

std::shared_ptr<Mesh> CrateMesh() {
    // The band is 0.03 wider than the crate on each side, which keeps its faces clear of the
    // crate's.
    auto mesh = MeshBuilder::Merge({
        {MeshBuilder::RoundedBox({1.7f, 1.7f, 1.7f}, 0.12f, 2), At({0.0f, 0.85f, 0.0f}), Rgba(214, 150, 70)},
        {MeshBuilder::Box({1.76f, 0.22f, 1.76f}), At({0.0f, 0.85f, 0.0f}), Rgba(168, 104, 48)},
    });
    mesh->SetFarMesh(MeshBuilder::Merge({{MeshBuilder::Box({1.7f, 1.7f, 1.7f}), At({0.0f, 0.85f, 0.0f}), Rgba(214, 150, 70)}}),
                     kFarDetail);
    return mesh;
}

std::shared_ptr<Mesh> CoinMesh() {
    // The quarter turn about x makes the flat sides face along the track. The rim is white so that
    // the gold material sets its colour, and the thicker inner disc stands 0.02 proud on both
    // sides. The mesh is centred on the origin, so a coin spins in place.
    auto mesh = MeshBuilder::Merge({
        {MeshBuilder::Cylinder(0.4f, 0.1f, 20), At({0, 0, 0}, {90.0f, 0.0f, 0.0f}), Color(1.0f)},
        {MeshBuilder::Cylinder(0.26f, 0.14f, 16), At({0, 0, 0}, {90.0f, 0.0f, 0.0f}), Rgba(255, 236, 150)},
    });
    // The same radius and thickness with 8 sides in place of 20, and without the inner disc.
    mesh->SetFarMesh(MeshBuilder::Merge({{MeshBuilder::Cylinder(0.4f, 0.1f, 8), At({0, 0, 0}, {90.0f, 0.0f, 0.0f}), Color(1.0f)}}),
                     kFarDetail);
    return mesh;
}

std::shared_ptr<Mesh> HeroMesh() {
    const Color hoodie = Rgba(255, 138, 40), jeans = Rgba(56, 84, 160), skin = Rgba(244, 200, 160);
    const auto leg = MeshBuilder::Capsule(0.15f, 0.85f, 10, 3);
    const auto arm = MeshBuilder::Capsule(0.11f, 0.7f, 10, 3);
    // The origin is on the ground below the board, which floats at y = 0.45. In the flattened
    // sphere over the head the scale stands to the right of the move, so it applies first and
    // squashes the sphere about its own centre.
    return MeshBuilder::Merge({
        {leg, At({-0.17f, 0.95f, 0.0f}, {0.0f, 0.0f, 6.0f}), jeans},
        {leg, At({0.17f, 0.95f, 0.0f}, {0.0f, 0.0f, -6.0f}), jeans},
        {MeshBuilder::Capsule(0.32f, 0.95f, 14, 4), At({0.0f, 1.68f, 0.0f}), hoodie},
        {arm, At({-0.42f, 1.55f, 0.0f}, {0.0f, 0.0f, -14.0f}), hoodie},
        {arm, At({0.42f, 1.55f, 0.0f}, {0.0f, 0.0f, 14.0f}), hoodie},
        {MeshBuilder::Sphere(0.27f, 14, 10), At({0.0f, 2.36f, 0.0f}), skin},
        {MeshBuilder::Sphere(0.285f, 14, 10), At({0.0f, 2.42f, 0.04f}) * glm::scale(Matrix4(1.0f), {1.0f, 0.75f, 1.0f}), Rgba(60, 200, 210)},
        {MeshBuilder::RoundedBox({0.9f, 0.12f, 2.0f}, 0.05f, 2), At({0.0f, 0.45f, 0.0f}), Rgba(40, 200, 220)},
        {MeshBuilder::Box({0.92f, 0.04f, 1.4f}), At({0.0f, 0.52f, 0.0f}), Rgba(250, 80, 150)},
    });
}

// Window rows on a white wall; the building's colour tints it.
std::shared_ptr<Texture> FacadeTexture() {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Each 16 pixel cell has a window in pixels 4 to 11 both ways, so the tile holds 4 by
            // 4 windows with wall around each one. Repeated tiles therefore join in plain wall.
            const bool window = (x % 16) >= 4 && (x % 16) < 12 && (y % 16) >= 4 && (y % 16) < 12;
            const uint8_t v = window ? 150 : 255;
            uint8_t* p = &px[static_cast<size_t>(y * n + x) * 4];
            p[0] = window ? 120 : v;
            p[1] = window ? 160 : v;
            p[2] = window ? 200 : v;
            p[3] = 255;
        }
    return Texture::Create(n, n, px.data(), Texture::Filter::Tiled);  // repeats up the wall
}

// Smooth value noise between 0 and 1: random values at the whole-number corners, blended across
// each cell. It repeats along x after the given number of cells but not along y.
float Noise(float x, float y, int period) {
    auto hash = [period](int i, int j) {
        // The double remainder maps negative columns into range too: with period 8, column -1
        // becomes 7 and column 8 becomes 0. The arithmetic is unsigned because it relies on
        // wrapping around.
        uint32_t h = static_cast<uint32_t>(((i % period) + period) % period) * 374761393u + static_cast<uint32_t>(j) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // Eases the blend weights so that their slope is zero at cell borders; plain linear weights
    // would show the grid as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Soft clouds in a band above the horizon, wrapping around the sky.
std::shared_ptr<Texture> CloudTexture() {
    const int w = 512, h = 256;
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four layers of noise with weights 0.5, 0.25, 0.125 and 0.0625, so the sum stays at
            // or below 0.9375.
            float n = 0.0f, amp = 0.5f;
            for (int o = 0; o < 4; ++o) {
                // Cells around the sky: 8, 16, 32, 64. The same number is the period, which makes
                // the right edge meet the left one without a seam.
                const int f = 8 << o;
                // In the first layer a cell is 64 pixels wide and 32 high, since y advances twice
                // as fast; that stretches the clouds sideways.
                n += amp * Noise(x * f / float(w), y * f / float(w) * 2.0f, f);
                amp *= 0.5f;
            }
            const float v = y / float(h);  // 0 top, 0.5 horizon
            // Full strength at v = 0.43, fading to nothing at 0.35 and 0.51, so clouds end just
            // below the horizon.
            const float band = std::clamp(1.0f - std::abs(v - 0.43f) / 0.08f, 0.0f, 1.0f);
            // Noise under 0.45 is clear sky and anything above about 0.78 is full cloud; the
            // factor 3 sets how soft the edges are.
            const float a = std::clamp((n - 0.45f) * 3.0f, 0.0f, 1.0f) * band;
            uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
            // The colour is white throughout and the shape is held in alpha alone, so the sky
            // gradient can show through thin cloud.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 235.0f);
        }
    return Texture::Create(w, h, px.data());
}

std::shared_ptr<Material> Lit(const Color& c) { return Material::Create(c); }

void SetUpLook() {
    // The settings are static and may carry values from an earlier scene, so they go back to their
    // defaults before the ones below are applied.
    RenderSettings::Reset();
    RenderSettings::sky.top = kSkyTop;
    RenderSettings::sky.horizon = kHorizon;
    RenderSettings::sky.bottom = Rgba(180, 205, 225);
    RenderSettings::sky.material = Material::Create(Color(1.0f));
    RenderSettings::sky.material->texture = CloudTexture();
    RenderSettings::fog.enabled = true;
    // The fog shares the colour of the sky's horizon, so the far end of the track fades into the
    // sky.
    RenderSettings::fog.color = kHorizon;
    RenderSettings::fog.start = 40.0f;
    RenderSettings::fog.end = 150.0f;
    RenderSettings::bend.verticalBend = -1.6f;
}

void AddCameraAndLight() {
    GameObject* cam = Place("Main Camera", nullptr, {0.0f, 4.3f, -7.4f}, Layers::Default);
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    Camera* c = cam->AddComponent<Camera>();
    c->fieldOfView = 62.0f;
    // Lies beyond the fog's end at 150, so objects are already fully fogged where the far plane
    // cuts them off.
    c->farClipPlane = 170.0f;
    // Draws all layers but the UI one, which this camera has to leave out.
    c->cullingMask = Layers::Everything & ~Layers::Mask(Layers::UI);
    cam->AddComponent<WorldSway>();

    GameObject* sun = Place("Sun", nullptr, Vector3(0.0f), Layers::Default);
    sun->transform()->SetLocalEulerAngles({48.0f, -38.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->color = Rgba(255, 246, 228);
    light->intensity = 0.8f;
    light->ambientSky = Rgba(150, 165, 196);
    light->ambientGround = Rgba(120, 108, 96);
}

// The meshes and materials of the track, made once per build and shared by all the objects placed
// with them. Changing one here changes each object that uses it.
struct Kit {
    std::shared_ptr<Mesh> track, tree, barrier, crate, coin, box;
    std::shared_ptr<Material> vertexLit, coinGold;
    std::vector<std::shared_ptr<Material>> walls;
    std::shared_ptr<Material> roof;
};

Kit MakeKit() {
    Kit k;
    k.track = TrackSegmentMesh();
    k.tree = TreeMesh();
    k.barrier = BarrierMesh();
    k.crate = CrateMesh();
    k.coin = CoinMesh();
    // A unit cube, which buildings and roofs scale to their own size.
    k.box = MeshBuilder::Box(Vector3(1.0f));
    // White leaves the vertex colours of the merged meshes unchanged, so one material serves
    // track, trees and obstacles.
    k.vertexLit = Lit(Color(1.0f));
    k.coinGold = Lit(Rgba(255, 200, 40));
    k.coinGold->emission = Rgba(70, 48, 0);
    const auto facade = FacadeTexture();
    // Five tints over one shared facade texture give differently coloured houses without further
    // textures.
    for (const Color& c : {Rgba(250, 196, 150), Rgba(160, 206, 244), Rgba(246, 160, 160), Rgba(246, 228, 150), Rgba(190, 230, 180)}) {
        auto m = Lit(c);
        m->texture = facade;
        m->textureScale = {2.0f, 3.0f};
        k.walls.push_back(m);
    }
    k.roof = Lit(Rgba(236, 236, 240));
    return k;
}

// Fills both sides of one segment from the shared generator. Each random draw shifts the ones
// after it, so adding or removing a draw changes the rest of the town.
void AddScenery(const Kit& k, Transform* segment, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        for (int b = 0; b < 2; ++b) {
            // Width 4 to 7, height 4 to 13, depth 6 to 8. With centres at z = -5 and 5, even the
            // deepest houses and their roofs stay apart and inside the segment's 10 units either
            // way.
            const Vector3 size(4.0f + 3.0f * u(rng), 4.0f + 9.0f * u(rng), 6.0f + 2.0f * u(rng));
            const float z = -5.0f + b * 10.0f;
            // Adding half the width keeps the wall facing the track at 10.5 whatever the size, and
            // half the height puts the base on y = 0.
            GameObject* house = Model("Building", segment, {side * (10.5f + size.x * 0.5f), size.y * 0.5f, z},
                                      Layers::Terrain, k.box, k.walls[rng() % k.walls.size()]);
            house->transform()->SetLocalScale(size);
            // A child of the segment and not of the house, whose uneven scale would stretch it. It
            // is 0.3 thick with its centre 0.15 above the wall top, so it rests on the walls, and
            // it overhangs by 0.2 on each side.
            GameObject* roof = Model("Roof", segment, {side * (10.5f + size.x * 0.5f), size.y + 0.15f, z},
                                     Layers::Terrain, k.box, k.roof);
            roof->transform()->SetLocalScale({size.x + 0.4f, 0.3f, size.z + 0.4f});
        }
        for (int t = 0; t < 3; ++t) {
            // Trees stand 6.2 to 8.7 from the middle, between the kerb and the houses. Along the
            // segment they fall in three stretches starting at -8, -1.5 and 5, each 2 units long,
            // so they do not bunch up.
            GameObject* tree = Model("Tree", segment, {side * (6.2f + 2.5f * u(rng)), 0.0f, -8.0f + t * 6.5f + 2.0f * u(rng)},
                                     Layers::Terrain, k.tree, k.vertexLit);
            const float s = 0.8f + 0.5f * u(rng);
            tree->transform()->SetLocalScale(Vector3(s));
            tree->transform()->SetLocalEulerAngles({0.0f, 360.0f * u(rng), 0.0f});
        }
    }
}

// The lane is -1, 0 or 1 from left to right, and z is the distance along the whole track, not
// within a segment.
struct Obstacle {
    int lane;
    float z;
};

std::vector<Obstacle> PlaceObstacles(int count) {
    std::vector<Obstacle> out;
    // Divides 170 units evenly and centres each obstacle in its share. With 14 of them the pitch
    // is about 12.1, the first stands near 20.1 and the last near 177.9. The lower limit of 1
    // keeps the divisor from being zero for an empty list.
    const float pitch = (kTrackLength - 30.0f) / std::max(1, count);
    // The hero rides the middle lane, so barriers stand in the outer ones.
    for (int i = 0; i < count; ++i) out.push_back({(i % 2) * 2 - 1, 14.0f + pitch * (i + 0.5f)});
    return out;
}

// Segment that holds track distance z (from the hero), and z in its own frame.
Transform* SegmentAt(const std::vector<Transform*>& segments, float z, float* localZ) {
    // Segments are centred on multiples of 20, hence the added half length: z = 35 gives floor(45
    // / 20) = 2 and a local z of -5. Distances off either end go to the first or last segment,
    // with a local z beyond its edge.
    const int s = std::clamp(static_cast<int>(std::floor((z + kSegmentLength * 0.5f) / kSegmentLength)), 0, kSegments - 1);
    *localZ = z - static_cast<float>(s) * kSegmentLength;
    return segments[static_cast<size_t>(s)];
}

void AddObstacles(const Kit& k, const std::vector<Transform*>& segments, const std::vector<Obstacle>& obstacles) {
    int i = 0;
    for (const Obstacle& o : obstacles) {
        float lz = 0.0f;
        Transform* seg = SegmentAt(segments, o.z, &lz);
        // Indices 2, 5, 8 and so on become crates, the others barriers. Since lanes alternate,
        // crates turn up on both sides.
        const bool crate = (i++ % 3) == 2;
        // As children of the segment, obstacles move along with it.
        Model(crate ? "Crate" : "Barrier", seg, {o.lane * kLaneWidth, 0.0f, lz}, Layers::Barrier,
              crate ? k.crate : k.barrier, k.vertexLit);
    }
}

// Runs of six coins that switch lanes; over a barrier a run arcs up as a jump would.
void AddCoins(const Kit& k, const std::vector<Transform*>& segments, const std::vector<Obstacle>& obstacles, int count) {
    // Both divisions round up. For 90 coins this gives 30 per lane, 5 runs per lane and a run
    // pitch of 180 / 5 = 36.
    const int perLane = (count + 2) / 3;
    const int runsPerLane = std::max(1, (perLane + 5) / 6);
    const float runPitch = (kTrackLength - kFirstCoinZ - 12.0f) / static_cast<float>(runsPerLane);
    // Coins are normally 1.4 apart. Once the pitch drops below 8.4 they move closer, so that six
    // of them still fit into one pitch.
    const float step = std::min(1.4f, runPitch / 6.0f);
    for (int i = 0; i < count; ++i) {
        // Coins 0 to 5 take the left lane, 6 to 11 the middle and 12 to 17 the right, and then the
        // next round of runs begins.
        const int lane = (i / 6) % 3 - 1;
        const int run = i / 18;
        // Each lane starts a third of a pitch after the one before, so the runs lead from lane to
        // lane. With 90 coins, coin 20 is the third of the second left run: 8 + 36 + 0 + 2 * 1.4 =
        // 46.8.
        const float z = kFirstCoinZ + run * runPitch + (lane + 1) * runPitch / 3.0f + (i % 6) * step;
        float lift = 0.0f;
        // The lift is 1.8 right above an obstacle in the same lane and falls evenly to zero 3
        // units away, so 1.5 units away it is 0.9. Taking the largest keeps neighbouring obstacles
        // from adding up. The middle lane has no obstacles, so its coins stay level.
        for (const Obstacle& o : obstacles)
            if (o.lane == lane) lift = std::max(lift, 1.8f * std::max(0.0f, 1.0f - std::abs(z - o.z) / 3.0f));
        float lz = 0.0f;
        Transform* seg = SegmentAt(segments, z, &lz);
        GameObject* coin = Model("Coin", seg, {lane * kLaneWidth, 0.9f + lift, lz}, Layers::Default, k.coin, k.coinGold);
        // Each coin starts 23 degrees further round than the last, so a run turns as a wave
        // instead of in step.
        coin->transform()->SetLocalEulerAngles({0.0f, static_cast<float>(i * 23 % 360), 0.0f});
        coin->SetTag("Pickup");
        coin->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 200.0f, 0.0f};
    }
}

ParticleSystem* AddEffect(const char* name, Transform* parent, const Vector3& position, const Vector3& euler) {
    GameObject* go = Place(name, parent, position, Layers::Hero);
    go->transform()->SetLocalEulerAngles(euler);
    return go->AddComponent<ParticleSystem>();
}

void AddHero() {
    // The hero stands at the origin, the point from which the track distances are measured.
    GameObject* hero = Place("Hero", nullptr, Vector3(0.0f), Layers::Hero);
    // The visible model is a child, so its bobbing leaves the shadow and the effects on the parent
    // undisturbed.
    GameObject* model = Model("HeroModel", hero->transform(), Vector3(0.0f), Layers::Hero, HeroMesh(), Lit(Color(1.0f)));
    Spinner* bob = model->AddComponent<Spinner>();
    // Zero rotation leaves just the vertical bob of the component that also turns the coins.
    bob->degreesPerSecond = Vector3(0.0f);
    bob->bobHeight = 0.08f;
    bob->bobSpeed = 1.3f;
    Place("Shadow", hero->transform(), {0.0f, 0.03f, 0.0f}, Layers::Hero)->AddComponent<BlobShadow>()->size = 1.9f;

    ParticleSystem* trail = AddEffect("BoardTrail", hero->transform(), {0.0f, 0.45f, -1.0f}, {-90.0f, 0.0f, 0.0f});
    trail->maxParticles = 96;
    // 60 particles a second that live 0.35 s make about 21 at a time, well under the limit of 96.
    trail->emissionRate = 60.0f;
    trail->startSpeed = 5.0f;
    trail->spread = 0.12f;
    trail->emitRadius = 0.3f;
    trail->gravity = Vector3(0.0f, 0.6f, 0.0f);
    trail->startLifetime = 0.35f;
    trail->startSize = 0.35f;
    trail->startColor = Rgba(120, 240, 255, 230);
    // Zero alpha at the end lets particles fade out instead of vanishing.
    trail->endColor = Rgba(255, 120, 220, 0);

    ParticleSystem* sparkle = AddEffect("CoinSparkle", hero->transform(), {0.0f, 1.4f, 0.6f}, Vector3(0.0f));
    sparkle->maxParticles = 48;
    // No steady stream: the effect consists of its burst of 14. The duration of 0.9 s outlasts the
    // particle lifetime of 0.7 s, so a burst can fade completely.
    sparkle->emissionRate = 0.0f;
    sparkle->burstCount = 14;
    sparkle->duration = 0.9f;
    sparkle->startSpeed = 3.2f;
    sparkle->gravity = Vector3(0.0f, -5.0f, 0.0f);
    sparkle->startLifetime = 0.7f;
    sparkle->startSize = 0.22f;
    sparkle->startColor = Rgba(255, 230, 110, 255);
    sparkle->endColor = Rgba(255, 160, 40, 0);
}

}  // namespace

// The order matters: the segments must exist before SegmentAt can place anything on them, and the
// obstacles must be known before the coins can arc over them.
void DemoScene::Build() {
    SetUpLook();
    AddCameraAndLight();
    const Kit kit = MakeKit();
    std::mt19937 rng(7);  // the same town every time, apart from the game's own random draws
    GameObject* track = GameObject::Create("Track");
    // Must equal the spacing at which the segments are laid out below.
    track->AddComponent<TrackScroller>()->segmentLength = kSegmentLength;
    std::vector<Transform*> segments;
    for (int s = 0; s < kSegments; ++s) {
        // Segment s is centred at s * 20, so the first reaches from -10 to 10 around the hero;
        // SegmentAt depends on this layout.
        GameObject* seg = Model("Segment", track->transform(), {0.0f, 0.0f, s * kSegmentLength}, Layers::Terrain,
                                kit.track, kit.vertexLit);
        AddScenery(kit, seg->transform(), rng);
        segments.push_back(seg->transform());
    }
    const std::vector<Obstacle> obstacles = PlaceObstacles(options.boxes);
    AddObstacles(kit, segments, obstacles);
    AddCoins(kit, segments, obstacles, options.coins);
    AddHero();
}

// Nothing is built here. Build runs when the scene is loaded by this name, so options set up to
// that moment still count.
void RegisterDemoScene() { SceneManager::Register("EngineDemo", 100, &DemoScene::Build); }

}  // namespace kv
