/*
 * Turns track data into the hidden segment templates and the pooled air items that a run draws on.
 * Build makes every segment of every scene through BuildSegment, which lays ground, decor and
 * sides and then hands each listed object to BuildObject. That function and Configure call each
 * other, so an object's alternative is built the same way but parked under a separate parent.
 * Looks and kinds are fetched by name with at, so the data must hold every name a segment uses.
 * Materials for the signal lamps and meshes for coins are kept in function statics and shared by
 * all segments.
 */
#include "content/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/items/PickupModels.h"
#include "content/track/SurfaceModel.h"
#include "meta/ChangeLightFence.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/BonusRoadDown.h"
#include "run/CreatePoolTerrains.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "run/TrackTuning.h"

namespace kv {

namespace {

constexpr float kLaneWidth = TrackTuning::kLaneWidth;
constexpr float kTrackWidth = 15.0f;
constexpr float kCoinSpacing = 3.0f;
// Added to an item's own y in BuildObject; coin lines take their height from CoinHeight instead.
constexpr float kItemHeight = 1.2f;
constexpr float kCoinHeight = 1.0f;
constexpr float kArcHeight = 4.0f;
// Used by roof coin lines that give no height of their own, which puts their coins at 4.9 + 1.0 =
// 5.9.
constexpr float kRoofHeight = 4.9f;
constexpr float kTunnelWall = 1.0f;
constexpr float kTunnelHeight = 9.0f;
constexpr float kTunnelRoof = 1.0f;
constexpr float kFenceWidth = 0.5f;
constexpr float kKerbHeight = 1.0f;
constexpr float kFenceHeight = 2.4f;
constexpr float kFencePostStep = 4.0f;
constexpr float kFenceVolumeHeight = 14.0f;

// Parts carry their colours in the mesh; one shared material lets equal meshes draw instanced.
std::shared_ptr<Material> TrackMaterial() { return TrackTextures::MaterialFor(TrackTextures::Surface::plain); }

using Surface = TrackTextures::Surface;

// The translation is multiplied on the left, so a part turns about its own centre first and is
// then moved to its place. The pitch is added to the x angle.
Matrix4 Placement(const Vector3& at, float pitchDegrees = 0.0f, const Vector3& eulerDegrees = Vector3(0.0f)) {
    Matrix4 m = glm::translate(Matrix4(1.0f), at);
    m = m * glm::mat4_cast(EulerToQuaternion(eulerDegrees + Vector3(pitchDegrees, 0.0f, 0.0f)));
    return m;
}

// The position is local to the parent. The layer is not inherited: a caller that wants the
// parent's layer must pass it, or the child lands on Default.
GameObject* Child(const std::string& name, Transform* parent, const Vector3& at = Vector3(0.0f), int layer = Layers::Default) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->SetLayer(layer);
    return go;
}

// Without parts no child is made, which BuildPickup relies on when it asks whether an item has
// something to show.
void AddModel(GameObject* parent, const std::vector<MeshBuilder::Part>& parts) {
    if (parts.empty()) return;
    GameObject* model = Child("Model", parent->transform(), Vector3(0.0f), parent->layer());
    model->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), TrackMaterial());
}

MeshBuilder::Part BoxPart(const Vector3& size, const Vector3& at, const Color& color, float pitch = 0.0f) {
    return {MeshBuilder::Box(size), Placement(at, pitch), color};
}

// An explicit x wins over the lane; otherwise lanes -1, 0 and 1 lie one lane width apart around
// the centre line.
float LaneX(const TrackObject& object) { return object.x ? *object.x : static_cast<float>(object.lane) * kLaneWidth; }

// --- Ground and decoration ------------------------------------------------------------------

// Sleepers under each lane's rails on a bed of ballast: the stones show between the tracks.
void BuildGround(GameObject* segment, const TrackLook& look, float length) {
    GameObject* ground = Child("Ground", segment->transform(), Vector3(0.0f), Layers::Terrain);
    SurfaceModel model;
    // The bed is 0.4 thick and centred at -0.2, so its top lies at y = 0, the height from which
    // everything else on the track is measured.
    model.AddBox(Surface::ballast, {kTrackWidth, 0.4f, length}, Placement({0.0f, -0.2f, 0.0f}), look.ground, 8);
    // Sleepers start 1 unit inside the segment and repeat every 2. With a length of 40 they run
    // from -19 to 19, so another such segment laid end to end keeps the same spacing.
    for (int lane = -1; lane <= 1; ++lane) {
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += 2.0f)
            model.AddBox(Surface::wood, {2.9f, 0.1f, 0.5f}, Placement({lane * kLaneWidth, 0.03f, z}), look.sleeper);
        for (float side : {-0.75f, 0.75f})
            model.AddBox(Surface::plain, {0.15f, 0.2f, length}, Placement({lane * kLaneWidth + side, 0.1f, 0.0f}), look.rail, 8);
    }
    model.AttachTo(ground);
    // One flat box with its top at y = 0 carries the whole width. Sleepers and rails rise slightly
    // above it but are only drawn, so they cannot catch anything that moves over the ground.
    auto* collider = ground->AddComponent<BoxCollider>();
    collider->SetSize({kTrackWidth, 1.0f, length});
    collider->SetCenter({0.0f, -0.5f, 0.0f});
}

// What stands beyond the track's edges: houses with windows and roofs, station platforms, hedges
// and trees, or the lamps of a tunnel.
SurfaceModel DecorModel(const TrackLook& look, float length) {
    SurfaceModel model;
    const float half = 0.5f * kTrackWidth;
    // The lamps are 0.2 thick and centred at 8.9, so they touch the tunnel roof's underside at
    // 9.0. A change of kTunnelHeight has to be followed here.
    if (look.decor == "tunnel") {
        for (float z = -0.5f * length + 4.0f; z < 0.5f * length; z += 8.0f)
            model.AddBox(Surface::plain, {2.0f, 0.2f, 0.6f}, Placement({0.0f, 8.9f, z}), Color(1.0f, 0.93f, 0.7f, 1.0f));
        return model;
    }
    // The empty model tells BuildDecor to create no object at all, and objectTwoSide is then left
    // as it was.
    if (look.decor == "none") return model;
    const bool houses = look.decor == "buildings", trees = look.decor == "trees";
    // Any decor name not tested for here falls through to concrete blocks with the varying height
    // of houses.
    const Surface wall = houses ? Surface::facade : trees ? Surface::leaves : Surface::concrete;
    const Surface top = houses ? Surface::roof : trees ? Surface::leaves : Surface::concrete;
    for (float side : {-1.0f, 1.0f}) {
        for (float z = -0.5f * length + 5.0f; z < 0.5f * length; z += 10.0f) {
            // The sine depends only on z and side, so a segment looks the same each time it is
            // built, with blocks between 6 and 10 high and the two sides out of step.
            const float height = look.decor == "platforms" ? 1.2f : 6.0f + 4.0f * std::fabs(std::sin(z * 0.37f + side));
            const float width = trees ? 2.0f : 6.0f;
            // The inner face stays 1.5 beyond the track edge whatever the width: at width 6 the
            // centre is 7.5 + 1.5 + 3 = 12 and the face lies at 9, clear of the fence, which ends
            // at 8.
            const float x = side * (half + 1.5f + 0.5f * width);
            model.AddBox(wall, {width, height, 8.0f}, Placement({x, 0.5f * height, z}), look.side);
            model.AddBox(top, {width + 0.4f, 0.6f, 8.4f}, Placement({x, height + 0.3f, z}), look.sideTop);
            if (trees) {
                // A trunk and a crown behind each hedge.
                const float back = side * (half + 7.0f);
                model.AddBox(Surface::wood, {0.5f, 3.0f, 0.5f}, Placement({back, 1.5f, z + 2.5f}), Rgba(110, 80, 56));
                model.AddBox(Surface::leaves, {3.2f, 3.0f, 3.2f}, Placement({back, 4.2f, z + 2.5f}), look.side);
            } else if (look.decor == "platforms") {
                // The platform's yellow safety line and a shelter roof on posts.
                model.AddBox(Surface::plain, {0.3f, 0.02f, 8.0f}, Placement({side * (half + 1.75f), height + 0.61f, z}),
                             Rgba(242, 208, 74));
                // The posts stand on the slab that caps the platform: its top is at height + 0.6,
                // and a post of 3.2 centred at height + 2.2 starts exactly there and ends just
                // inside the shelter roof.
                const float px = side * (half + 3.9f);
                model.AddBox(Surface::plain, {0.2f, 3.2f, 0.2f}, Placement({px, height + 2.2f, z}), look.rail);
                model.AddBox(Surface::roof, {3.4f, 0.25f, 8.6f}, Placement({px, height + 3.9f, z}), look.sideTop);
            }
        }
    }
    return model;
}

// Decor hangs under a single child with no colliders, and the segment's info keeps a pointer to
// it, so it can be switched as a whole without changing what the hero can hit.
void BuildDecor(GameObject* segment, TerrainInformation* info, const TrackLook& look, float length) {
    const SurfaceModel model = DecorModel(look, length);
    if (model.empty()) return;
    GameObject* decor = Child("Decor", segment->transform());
    model.AttachTo(decor);
    info->objectTwoSide = decor;
}

// --- Track sides ----------------------------------------------------------------------------
// What closes the track at its edges collides, so a swipe out of an edge lane is a side hit that
// bounces the hero back (or starts a wall ride on the hoverboard). They are kept out of the decor,
// which the lowest effects level hides. The bonus road is open: its edge lanes cannot be left.

GameObject* BuildSideWall(Transform* sides, float side, const SurfaceModel& model, const Vector3& volumeSize,
                          const Vector3& volumeCentre) {
    // Part of the terrain, not a barrier: a bounce back that starts with the hero pressed into the
    // wall is no crash inside an obstacle.
    GameObject* wall = Child(side < 0.0f ? "WallLeft" : "WallRight", sides, Vector3(0.0f), Layers::Terrain);
    // The wall object stays at the segment's origin. Model and volume therefore both carry their
    // offset in segment coordinates, and callers must pass a centre that matches the boxes they
    // placed.
    model.AttachTo(wall);
    auto* volume = wall->AddComponent<BoxCollider>();
    volume->SetSize(volumeSize);
    volume->SetCenter(volumeCentre);
    auto* info = wall->AddComponent<BarrierInformation>();
    // The sign of side picks exactly one of the two flags, so callers must pass -1 or 1; a zero
    // would name neither wall.
    info->isWallLeft = side < 0.0f;
    info->isWallRight = side > 0.0f;
    info->supportSkis = true;
    info->neverDestroy = true;
    return wall;
}

void BuildTunnelSides(Transform* sides, const TrackLook& look, float length) {
    const float half = 0.5f * kTrackWidth;
    for (float side : {-1.0f, 1.0f}) {
        // The centre is pushed out by half the wall's thickness, 7.5 + 0.5 = 8, which leaves the
        // inner face on the track's edge and the full width free.
        const Vector3 centre(side * (half + 0.5f * kTunnelWall), 0.5f * kTunnelHeight, 0.0f);
        const Vector3 size(kTunnelWall, kTunnelHeight, length);
        SurfaceModel model;
        model.AddBox(Surface::concrete, size, Placement(centre), look.side, 8);
        BuildSideWall(sides, side, model, size, centre);
    }
    // The roof is ground seen from below: the ceiling check meets it and keeps the hoverbike away.
    GameObject* roof = Child("Roof", sides, Vector3(0.0f), Layers::Terrain);
    // The roof is widened by both walls, 15 + 2 = 17, so it covers their tops. Its centre is
    // raised by half its thickness, which puts the underside at the walls' height of 9.
    const Vector3 size(kTrackWidth + 2.0f * kTunnelWall, kTunnelRoof, length);
    const Vector3 centre(0.0f, kTunnelHeight + 0.5f * kTunnelRoof, 0.0f);
    SurfaceModel model;
    model.AddBox(Surface::concrete, size, Placement(centre), look.sideTop, 8);
    model.AttachTo(roof);
    auto* volume = roof->AddComponent<BoxCollider>();
    volume->SetSize(size);
    volume->SetCenter(centre);
}

// A concrete kerb with a railing. Its volume reaches above the highest jump (sneakers from a
// train's roof), so no jump clears the edge of the track.
void BuildFenceSides(Transform* sides, const TrackLook& look, float length) {
    const float half = 0.5f * kTrackWidth;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (half + 0.5f * kFenceWidth);
        SurfaceModel model;
        model.AddBox(Surface::concrete, {kFenceWidth, kKerbHeight, length}, Placement({x, 0.5f * kKerbHeight, 0.0f}), look.side, 8);
        model.AddBox(Surface::plain, {kFenceWidth + 0.1f, 0.12f, length}, Placement({x, kKerbHeight + 0.06f, 0.0f}), look.sideTop, 8);
        model.AddBox(Surface::plain, {0.12f, 0.12f, length}, Placement({x, kFenceHeight, 0.0f}), look.rail, 8);
        model.AddBox(Surface::plain, {0.08f, 0.08f, length}, Placement({x, 0.5f * (kKerbHeight + kFenceHeight), 0.0f}), look.rail, 8);
        // Posts fill the gap from the kerb at 1.0 to the top rail at 2.4, hence the centre at 1.7.
        // BuildSignalLamp repeats the start offset of 1 to hit the first post, so the two must
        // change together.
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += kFencePostStep)
            model.AddBox(Surface::plain, {0.12f, kFenceHeight - kKerbHeight, 0.12f},
                         Placement({x, 0.5f * (kKerbHeight + kFenceHeight), z}), look.rail);
        // The volume is far taller than the railing that is drawn, 14 against 2.4, and starts at
        // the ground so that nothing slips through below.
        const Vector3 size(kFenceWidth, kFenceVolumeHeight, length);
        BuildSideWall(sides, side, model, size, {x, 0.5f * kFenceVolumeHeight, 0.0f});
    }
}

// A signal lamp on a post at the right railing's first post: red, green, then yellow, each held for
// a while. The lights glow so they read in the shade of the buildings.
std::shared_ptr<Material> Light(const Color& c) {
    // The emission is scaled from the base colour, so a lamp glows in its own hue.
    auto m = Material::Create(c);
    m->emission = c * 0.9f;
    return m;
}

void BuildSignalLamp(Transform* sides, float length) {
    // Created on the first call and then shared by every lamp, so altering one of these materials
    // would recolour the lamps of all segments.
    static const std::shared_ptr<Material> red = Light(Color(0.95f, 0.12f, 0.1f, 1.0f));
    static const std::shared_ptr<Material> green = Light(Color(0.15f, 0.9f, 0.3f, 1.0f));
    static const std::shared_ptr<Material> yellow = Light(Color(1.0f, 0.78f, 0.1f, 1.0f));
    const float x = 0.5f * kTrackWidth + 0.5f * kFenceWidth;
    const float z = -0.5f * length + 1.0f;
    GameObject* post = Child("SignalLamp", sides, {x, 0.0f, z});
    const Color dark(0.16f, 0.17f, 0.2f, 1.0f);
    // The pole begins at the top of the railing: 3.4 high and centred 1.7 above it, it ends inside
    // the lamp housing, which spans 3.0 to 4.2 above the railing.
    post->AddComponent<MeshRenderer>(MeshBuilder::Merge({BoxPart({0.2f, 3.4f, 0.2f}, {0.0f, kFenceHeight + 1.7f, 0.0f}, dark),
                                                         BoxPart({0.8f, 1.2f, 0.4f}, {0.0f, kFenceHeight + 3.6f, 0.0f}, dark)}),
                                     TrackMaterial());
    // The housing is 0.4 deep, so its face is at z = -0.2. The disc of 0.06 centred at -0.23 lies
    // flat against it, on the side towards the segment's start.
    GameObject* head = Child("Light", post->transform(), {0.0f, kFenceHeight + 3.6f, -0.23f});
    // The part is white so that the colour comes from the material, unlike the other parts, which
    // carry theirs in the mesh. Red is the material it starts with.
    auto* mesh = head->AddComponent<MeshRenderer>(MeshBuilder::Merge({BoxPart({0.56f, 0.56f, 0.06f}, Vector3(0.0f), Color(1.0f))}), red);
    auto* lamp = head->AddComponent<ChangeLightFence>();
    lamp->myMesh = mesh;
    lamp->lightRed = red;
    lamp->lightGreen = green;
    lamp->lightYellow = yellow;
}

void BuildSides(GameObject* segment, const TrackLook& look, float length) {
    // Leaves before the Sides object is made, so a segment without decor has neither walls nor an
    // empty holder.
    if (look.decor == "none") return;
    Transform* sides = Child("Sides", segment->transform())->transform();
    if (look.decor == "tunnel")
        BuildTunnelSides(sides, look, length);
    else {
        BuildFenceSides(sides, look, length);
        BuildSignalLamp(sides, length);
    }
}

// --- Barriers -------------------------------------------------------------------------------

void BuildVolume(GameObject* barrier, const TrackCollider& c, bool sinks, size_t index) {
    // Each collider gets its own child because pitch and barrier flags differ per box. The child
    // sits at the box's centre and the collider keeps its default centre, so the pitch turns the
    // box about its middle and not about the barrier's origin.
    GameObject* volume = Child("Volume" + std::to_string(index), barrier->transform(), c.box.center, Layers::Barrier);
    volume->transform()->SetLocalEulerAngles({c.box.pitch, 0.0f, 0.0f});
    volume->AddComponent<BoxCollider>()->SetSize(c.box.size);
    auto* info = volume->AddComponent<BarrierInformation>();
    info->typeBarrier = c.typeBarrier;
    info->typeFalling = c.typeFalling;
    info->isWallLeft = c.isWallLeft;
    info->isWallRight = c.isWallRight;
    info->supportSkis = c.supportSkis;
    info->neverDestroy = c.neverDestroy;
    // A hit is reported on the volume, so this link leads from there back to the barrier that owns
    // the controller.
    info->parentBarrier = barrier;
    if (sinks) volume->AddComponent<BonusRoadDown>()->parentTran = barrier;
}

// A soft dark patch on the ground under the barrier, as wide as its widest part and as long as it.
void AddContactShadow(GameObject* barrier, const BarrierKind& kind) {
    if (kind.sinks) return;  // the bonus road's platforms float over nothing
    float width = 0.0f;
    // Only parts whose underside is below 0.5 count. A sign 4 high centred at y = 3 starts at 1
    // and adds nothing, and a barrier made only of such parts gets no shadow.
    for (const TrackBox& box : kind.parts)
        if (box.center.y - 0.5f * box.size.y < 0.5f) width = std::max(width, box.size.x);
    if (width <= 0.0f) return;
    GameObject* shadow = Child("ContactShadow", barrier->transform(), {0.0f, 0.02f, 0.0f}, barrier->layer());
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->size = width * 1.35f;
    // The length never drops below the width. A barrier 3 wide and 1 long gets 4.05 by 4.05; one
    // 20 long gets 4.05 by 22.4.
    blob->length = std::max(kind.length * 1.12f, width * 1.35f);
    blob->opacity = 0.55f;
}

GameObject* BuildBarrier(const BarrierKind& kind, const std::string& name, Transform* parent, const Vector3& at) {
    GameObject* barrier = Child(name, parent, at, Layers::Barrier);
    auto* controller = barrier->AddComponent<BarrierController>();
    controller->lengthBarrier = kind.length;
    controller->speedMove = kind.speedMove;
    controller->farMoreHide = kind.farMoreHide;
    SurfaceModel model;
    // Boxes longer than 8 along z are cut into 6 segments, shorter ones stay in one piece. The
    // trim flag picks between the kind's two colours.
    for (const TrackBox& box : kind.parts)
        model.AddBox(box.surface, box.size, Placement(box.center, box.pitch), box.trim ? kind.trim : kind.color,
                     box.size.z > 8.0f ? 6 : 1);
    // The visible boxes go on a child of their own, apart from the colliders, so the drawn shape
    // and the shape that is hit come from separate lists and need not agree.
    GameObject* shown = Child("Model", barrier->transform(), Vector3(0.0f), barrier->layer());
    model.AttachTo(shown);
    AddContactShadow(barrier, kind);
    for (size_t i = 0; i < kind.colliders.size(); ++i) BuildVolume(barrier, kind.colliders[i], kind.sinks, i);
    if (kind.horn) {
        // Placed 0.1 in front of the barrier's face at its low z end. The pair starts switched
        // off, and the controller gets the pointer through which it can be shown.
        GameObject* lights = Child("Lights", barrier->transform(), {0.0f, 1.0f, -0.5f * kind.length - 0.1f});
        AddModel(lights, {BoxPart({0.5f, 0.5f, 0.1f}, {-1.4f, 0.0f, 0.0f}, Color(1.0f, 1.0f, 0.8f, 1.0f)),
                          BoxPart({0.5f, 0.5f, 0.1f}, {1.4f, 0.0f, 0.0f}, Color(1.0f, 1.0f, 0.8f, 1.0f))});
        lights->SetActive(false);
        controller->listLights = lights;
    }
    return barrier;
}

// --- Pickups --------------------------------------------------------------------------------

std::vector<MeshBuilder::Part> ItemParts(const ItemKind& kind) {
    // The shape name alone picks the parts, all placed around the item's origin. An unknown name
    // is no error: it ends at the rounded box on the last line.
    const Color c = kind.color;
    const Color dark(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f);
    // The cylinder is pitched by 90 degrees so that the coin stands on its edge instead of lying
    // flat.
    if (kind.shape == "coin") return {{MeshBuilder::Cylinder(0.5f, 0.12f, 14), Placement(Vector3(0.0f), 90.0f), c}};
    if (kind.shape == "key")
        return {{MeshBuilder::Cylinder(0.3f, 0.12f, 10), Placement({0.0f, 0.4f, 0.0f}, 90.0f), c},
                BoxPart({0.14f, 0.9f, 0.12f}, {0.0f, -0.15f, 0.0f}, c), BoxPart({0.3f, 0.12f, 0.12f}, {0.15f, -0.5f, 0.0f}, c)};
    if (kind.shape == "magnet")
        return {BoxPart({0.3f, 0.9f, 0.3f}, {-0.35f, 0.0f, 0.0f}, c), BoxPart({0.3f, 0.9f, 0.3f}, {0.35f, 0.0f, 0.0f}, c),
                BoxPart({1.0f, 0.3f, 0.3f}, {0.0f, -0.45f, 0.0f}, c), BoxPart({0.3f, 0.2f, 0.32f}, {-0.35f, 0.45f, 0.0f}, Color(0.9f, 0.9f, 0.9f, 1.0f)),
                BoxPart({0.3f, 0.2f, 0.32f}, {0.35f, 0.45f, 0.0f}, Color(0.9f, 0.9f, 0.9f, 1.0f))};
    if (kind.shape == "capsule") return {{MeshBuilder::Capsule(0.3f, 1.2f, 10, 3), Placement(Vector3(0.0f)), c}};
    if (kind.shape == "sphere")
        return {{MeshBuilder::Sphere(0.6f, 12, 8), Placement({0.0f, 0.3f, 0.0f}), c}, BoxPart({0.05f, 0.6f, 0.05f}, {0.0f, -0.5f, 0.0f}, dark)};
    if (kind.shape == "disc") return {{MeshBuilder::Cylinder(0.8f, 0.25f, 16), Placement(Vector3(0.0f)), c}};
    if (kind.shape == "star") return {{MeshBuilder::Sphere(0.55f, 5, 3), Placement(Vector3(0.0f)), c}};
    if (kind.shape == "board") return {{MeshBuilder::RoundedBox({0.7f, 0.12f, 1.8f}, 0.05f, 2), Placement(Vector3(0.0f), 0.0f, {0.0f, 0.0f, 20.0f}), c}};
    // The posts reach from -1 to 5 around the origin. BuildObject lifts items by 1.2, so at y = 0
    // their feet end 0.2 above the ground.
    if (kind.shape == "gate")
        return {BoxPart({0.4f, 6.0f, 0.4f}, {-2.3f, 2.0f, 0.0f}, c), BoxPart({0.4f, 6.0f, 0.4f}, {2.3f, 2.0f, 0.0f}, c),
                BoxPart({5.0f, 0.4f, 0.4f}, {0.0f, 5.0f, 0.0f}, dark)};
    // A marker is only a trigger, so the empty list makes AddModel build nothing.
    if (kind.shape == "marker") return {};
    return {{MeshBuilder::RoundedBox({0.9f, 0.9f, 0.9f}, 0.1f, 2), Placement(Vector3(0.0f)), c}};
}

// Coins come by the hundred: one mesh for all of them draws them in one instanced call, and far
// ones as a plainer disc.
void AddSharedModel(GameObject* item, const ItemKind& kind) {
    static std::map<std::string, std::shared_ptr<Mesh>> meshes;
    // The key joins shape and colour because the parts depend on them. The reference points into
    // the map, so assigning the mesh below also stores it for the next item of that look.
    std::shared_ptr<Mesh>& mesh = meshes[kind.shape + "/" + std::to_string(kind.color.r) + std::to_string(kind.color.g) + std::to_string(kind.color.b)];
    if (!mesh) {
        mesh = MeshBuilder::Merge(ItemParts(kind));
        // The far version has 7 sides instead of the coin's 14, with the same radius, thickness
        // and pitch, so the outline hardly changes at the switch.
        mesh->SetFarMesh(MeshBuilder::Merge({{MeshBuilder::Cylinder(0.5f, 0.12f, 7), Placement(Vector3(0.0f), 90.0f), kind.color}}),
                         35.0f);
    }
    GameObject* model = Child("Model", item->transform(), Vector3(0.0f), item->layer());
    model->AddComponent<MeshRenderer>(mesh, TrackMaterial());
}

GameObject* BuildPickup(const ItemKind& kind, const std::string& name, Transform* parent, const Vector3& at) {
    GameObject* item = Child(name, parent, at);
    auto* info = item->AddComponent<ItemInformation>();
    info->typeItem = kind.type;
    // These two are passed rather than collected, so their trigger spans all lanes and cannot be
    // missed by changing lane. Other items use a sphere with the radius of their kind.
    if (kind.shape == "marker" || kind.shape == "gate") {
        auto* volume = item->AddComponent<BoxCollider>();
        volume->SetSize({kTrackWidth, 8.0f, 1.0f});
        volume->SetTrigger(true);
    } else {
        auto* volume = item->AddComponent<SphereCollider>();
        volume->SetRadius(kind.radius);
        volume->SetTrigger(true);
    }
    // Power-ups and keys wear their authored models; coins stay the light shape they share by the hundred.
    const bool authored = kind.type != TypeItems::coin && kind.shape != "marker" && kind.shape != "gate" &&
                          PickupModels::Build(kind.type, item->transform());
    // Coins never reach PickupModels::Build, since the test above stops before the call, and
    // neither do markers and gates. Those, and kinds for which it returns false, fall back to
    // simple parts.
    if (!authored && kind.type == TypeItems::coin)
        AddSharedModel(item, kind);
    else if (!authored)
        AddModel(item, ItemParts(kind));
    // This must come before the follow point is added. A marker has no model, so a next gate drawn
    // as a marker would otherwise take the empty Follow child as its visible mesh.
    if (kind.type != TypeItems::coin && item->transform()->childCount() > 0) info->meshShow = item->transform()->GetChild(0)->gameObject();
    if (kind.type == TypeItems::nextGate) info->pointFllow = Child("Follow", item->transform(), {0.0f, 3.0f, 10.0f});
    return item;
}

// A line with height 0 or less uses the default for its form. An arc of 5 coins without a height
// goes from 1 at k = 0 to 1 + 4 = 5 at k = 2 and back to 1 at k = 4. The test for more than one
// coin avoids dividing by zero.
float CoinHeight(const TrackObject& line, int k) {
    if (line.name == "roof") return (line.height > 0.0f ? line.height : kRoofHeight) + kCoinHeight;
    if (line.name == "arc" && line.count > 1) {
        const float t = static_cast<float>(k) / static_cast<float>(line.count - 1);
        return kCoinHeight + (line.height > 0.0f ? line.height : kArcHeight) * std::sin(Mathf::PI * t);
    }
    return kCoinHeight;
}

GameObject* BuildCoinLine(const TrackData& data, const TrackObject& line, Transform* parent, const Vector3& at) {
    GameObject* group = Child("Coins " + line.name, parent, at);
    // The group carries item information too, so Configure can set the chance and the alternative
    // once for the whole line instead of on each coin.
    group->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
    const ItemKind& coin = data.items.at("coin");
    // Coins run from the line's own z towards higher z, 3 apart, so 5 of them cover 12 units.
    for (int k = 0; k < line.count; ++k)
        BuildPickup(coin, "Coin", group->transform(), {0.0f, CoinHeight(line, k), k * kCoinSpacing});
    return group;
}

// Declared ahead because Configure builds alternatives with it while it calls Configure itself.
GameObject* BuildObject(const TrackData& data, const TrackObject& object, Transform* displays, Transform* insteads);

void Configure(GameObject* built, const TrackData& data, const TrackObject& object, Transform* insteads) {
    // Both parents passed on are insteads, so an alternative of an alternative also lands there
    // and never among the displayed objects. The recursion ends at the first object without
    // another.
    GameObject* other = object.other ? BuildObject(data, *object.other, insteads, insteads) : nullptr;
    if (auto* barrier = built->GetComponent<BarrierController>()) {
        barrier->percentShow = object.percentShow;
        barrier->objectOther = other;
    } else if (auto* item = built->GetComponent<ItemInformation>()) {
        item->percentShow = object.percentShow;
        item->objectOther = other;
    }
}

GameObject* BuildObject(const TrackData& data, const TrackObject& object, Transform* displays, Transform* insteads) {
    // Barriers stand at this point as it is. Items are raised by kItemHeight, and each coin adds
    // its own height on top of y.
    const Vector3 at(LaneX(object), object.y, object.z);
    GameObject* built = nullptr;
    switch (object.kind) {
        case TrackObject::Kind::barrier: built = BuildBarrier(data.barriers.at(object.name), object.name, displays, at); break;
        case TrackObject::Kind::coins: built = BuildCoinLine(data, object, displays, at); break;
        case TrackObject::Kind::item:
            built = BuildPickup(data.items.at(object.name), object.name, displays, at + Vector3(0.0f, kItemHeight, 0.0f));
            break;
    }
    Configure(built, data, object, insteads);
    return built;
}

}  // namespace

GameObject* TrackBuilder::BuildSegment(const TrackData& data, const TrackSegment& segment, Transform* parent) {
    GameObject* root = GameObject::Create("Segment " + segment.code, parent);
    // Switched off before any component or child is attached, so the segment is assembled under an
    // inactive root and is handed over as a hidden template.
    root->SetActive(false);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = segment.code;
    info->lengthTerrain = segment.length;
    info->listTerrainRan = segment.alternatives;
    info->percentRan = segment.percentRan;
    info->supportMenu = segment.supportMenu;
    const TrackLook& look = data.looks.at(segment.look);
    // Only the tunnel look gets a roof in BuildSides, so this must follow the same test.
    info->openAbove = look.decor != "tunnel";
    BuildGround(root, look, segment.length);
    BuildDecor(root, info, look, segment.length);
    BuildSides(root, look, segment.length);
    // The two holders keep objects that belong to the layout apart from their alternatives, and
    // the info component points to both.
    GameObject* displays = Child("Displays", root->transform());
    GameObject* insteads = Child("Insteads", root->transform());
    info->containDisplays = displays;
    info->containInsteads = insteads;
    for (const TrackObject& object : segment.objects) BuildObject(data, object, displays->transform(), insteads->transform());
    return root;
}

TrackScenes TrackBuilder::Build(const TrackData& data, CreatePoolTerrains* pool, Transform* templatesRoot) {
    TrackScenes scenes;
    for (size_t s = 0; s < data.scenes.size(); ++s) {
        const TrackScene& scene = data.scenes[s];
        // Segments of all scenes go into one flat list, while the scene's entry below holds only
        // its codes, which match the codeTerrain set on each template.
        for (const TrackSegment& segment : scene.segments) pool->listTypeTerrain.emplace_back(BuildSegment(data, segment, templatesRoot));
        // One entry is added per scene, in order, so the indices returned in scenes fit this list
        // only if it was empty at the start, as it is for the new component from BuildPools.
        pool->listSceneTerrain.emplace_back(scene.codes);
        (scene.bonus ? scenes.bonus : scenes.normal).push_back(static_cast<int>(s));
    }
    return scenes;
}

void TrackBuilder::ApplyStreamTuning(const TrackData& data, TerrainController* stream) {
    const StreamTuning& t = data.stream;
    stream->numEditSpeed = t.numEditSpeed;
    stream->pointBySpeed = t.pointBySpeed;
    stream->destanShowMore = t.destanShowMore;
    stream->timeChangeSpeed = t.timeChangeSpeed;
    stream->stepSpeedMove = t.stepSpeedMove;
    stream->difficulty.startShare = t.startShare;
    stream->difficulty.fullDistance = t.fullDistance;
    stream->difficulty.movingFrom = t.movingFrom;
    // The current limit and its origin copy start out equal, so the tuned value is still known
    // after the current one has been changed. The same goes for the back limit.
    stream->maxShowTerrainFront = stream->originMaxShowFront = t.maxShowTerrainFront;
    stream->maxShowTerrainBack = stream->originMaxShowBack = t.maxShowTerrainBack;
}

TrackScenes TrackBuilder::BuildPools(const TrackData& data, GameObject* poolTerrains, GameObject* poolOthers,
                                     Transform* templatesRoot, int airCoins) {
    // Each pool object receives a new component here, so calling this twice on the same objects
    // would add a second set of pools.
    const TrackScenes scenes = Build(data, poolTerrains->AddComponent<CreatePoolTerrains>(), templatesRoot);
    BuildAirPools(data, poolOthers->AddComponent<HighItemsController>(), airCoins);
    return scenes;
}

void TrackBuilder::BuildAirPools(const TrackData& data, HighItemsController* high, int coins) {
    Transform* home = high->transform();
    for (int k = 0; k < coins; ++k) {
        // An air coin is wrapped in a parent with its own item information. The heightItem mark
        // and the inactive state sit on that parent, which is also what the list holds; the coin
        // inside stays an ordinary pickup.
        GameObject* line = Child("AirCoin", home);
        auto* info = line->AddComponent<ItemInformation>();
        info->heightItem = true;
        BuildPickup(data.items.at("coin"), "Coin", line->transform(), Vector3(0.0f));
        line->SetActive(false);
        high->listCoins.emplace_back(line);
    }
    // One item of each kind is made, and here the mark goes straight on the pickup, without a
    // wrapper. Each name must exist in data.items.
    for (const char* kind : {"magnet", "sneaker", "xpoint", "key", "jetpack", "hoverbike", "hoverboard"}) {
        GameObject* item = BuildPickup(data.items.at(kind), std::string("Air ") + kind, home, Vector3(0.0f));
        item->GetComponent<ItemInformation>()->heightItem = true;
        item->SetActive(false);
        high->listItems.emplace_back(item);
    }
}

}  // namespace kv
