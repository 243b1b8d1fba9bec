/*
 * Builds the object that shows a pickup on the track out of simple meshes. The kind selects a
 * function that returns a list of meshes with placements and colours, ItemParts turns that list
 * into one model, and a halo is added unless its colour is fully transparent. A kind without parts
 * yields null before anything is created. The hoverboard also gets a child that carries the board
 * skins, posed like the plain board.
 */
#include "content/items/PickupModels.h"

#include <cmath>
#include <vector>

#include "content/heroes/HeroCatalog.h"
#include "content/items/ItemParts.h"
#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

namespace {

using Part = ItemParts::Part;
using Parts = std::vector<Part>;
Matrix4 PickupAt(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f)) {
    return ItemParts::At(p, euler, scale);
}

const Color kGold = Rgba(255, 200, 30), kGoldDark = Rgba(210, 140, 10), kWhite = Rgba(245, 245, 250);

Parts Coin() {
    // The smaller the piece, the thicker it is: 0.12, 0.14, then 0.16. Each one stands 0.01 proud
    // of the one around it on both faces, which keeps the surfaces from lying in one plane and
    // flickering.
    return {{MeshBuilder::Cylinder(0.5f, 0.12f, 18), PickupAt(Vector3(0.0f), {90, 0, 0}), kGold},
            {MeshBuilder::Cylinder(0.36f, 0.14f, 18), PickupAt(Vector3(0.0f), {90, 0, 0}), kGoldDark},
            {MeshBuilder::Box({0.1f, 0.42f, 0.16f}), PickupAt(Vector3(0.0f)), kGold}};
}

Parts Key() {
    const Color c = Rgba(40, 170, 255);
    // The white disc is thicker than the blue one, so it shows on both faces and reads as the
    // hole. Each tooth is shifted sideways by half its length (0.24 / 2 = 0.12), so it starts on
    // the shaft's centre line.
    return {{MeshBuilder::Cylinder(0.26f, 0.1f, 14), PickupAt({0, 0.38f, 0}, {90, 0, 0}), c},
            {MeshBuilder::Cylinder(0.12f, 0.12f, 10), PickupAt({0, 0.38f, 0}, {90, 0, 0}), kWhite},
            {MeshBuilder::Box({0.12f, 0.75f, 0.1f}), PickupAt({0, -0.15f, 0}), c},
            {MeshBuilder::Box({0.24f, 0.1f, 0.1f}), PickupAt({0.12f, -0.44f, 0}), c},
            {MeshBuilder::Box({0.18f, 0.1f, 0.1f}), PickupAt({0.09f, -0.26f, 0}), c}};
}

Parts Sneaker() {
    const Color body = Rgba(40, 200, 90);
    Parts p = {{MeshBuilder::RoundedBox({0.4f, 0.3f, 0.8f}, 0.12f), PickupAt({0, 0.1f, 0}), body},
               {MeshBuilder::Box({0.42f, 0.08f, 0.82f}), PickupAt({0, -0.07f, 0}), kWhite},
               {MeshBuilder::Box({0.06f, 0.12f, 0.5f}), PickupAt({0.21f, 0.12f, 0}), Rgba(255, 230, 60)}};
    // Three flat discs under the sole, 0.1 apart at y -0.16, -0.26 and -0.36, suggest a spring.
    for (int i = 0; i < 3; ++i) p.push_back({MeshBuilder::Cylinder(0.14f, 0.05f, 12), PickupAt({0, -0.16f - 0.1f * i, -0.15f}), Rgba(200, 205, 215)});
    return p;
}

Parts Magnet() {
    const Color red = Rgba(225, 35, 40);
    return {{MeshBuilder::Cylinder(0.45f, 0.25f, 18), PickupAt({0, -0.15f, 0}, {90, 0, 0}), red},
            {MeshBuilder::Box({0.25f, 0.6f, 0.25f}), PickupAt({-0.34f, 0.2f, 0}), red},
            {MeshBuilder::Box({0.25f, 0.6f, 0.25f}), PickupAt({0.34f, 0.2f, 0}), red},
            {MeshBuilder::Box({0.26f, 0.2f, 0.26f}), PickupAt({-0.34f, 0.55f, 0}), kWhite},
            {MeshBuilder::Box({0.26f, 0.2f, 0.26f}), PickupAt({0.34f, 0.55f, 0}), kWhite}};
}

Parts Jetpack() {
    const Color metal = Rgba(90, 95, 110), band = Rgba(230, 60, 40);
    Parts p = {{MeshBuilder::RoundedBox({0.7f, 0.8f, 0.2f}, 0.06f), PickupAt({0, 0, 0.15f}), metal}};
    // One pass per tank, mirrored in x. The band's radius of 0.21 is just over the tank's 0.2, so
    // it shows as a ring around it.
    for (float x : {-0.22f, 0.22f}) {
        p.push_back({MeshBuilder::Capsule(0.2f, 1.0f, 12, 3), PickupAt({x, 0, -0.1f}), kWhite});
        p.push_back({MeshBuilder::Cylinder(0.21f, 0.1f, 12), PickupAt({x, 0.2f, -0.1f}), band});
        p.push_back({MeshBuilder::Cylinder(0.12f, 0.18f, 10), PickupAt({x, -0.56f, -0.1f}), metal});
    }
    return p;
}

Parts Trampoline() {
    const Color frame = Rgba(250, 130, 30), mat = Rgba(40, 60, 160);
    // The mat is narrower than the frame but rises higher: its top is at 0.01 + 0.08 = 0.09
    // against 0.07, while both undersides are at -0.07. So the frame shows as a rim around it.
    Parts p = {{MeshBuilder::Cylinder(0.9f, 0.14f, 20), PickupAt({0, 0.0f, 0}), frame},
               {MeshBuilder::Cylinder(0.78f, 0.16f, 20), PickupAt({0, 0.01f, 0}), mat}};
    for (int i = 0; i < 4; ++i) {
        // The legs stand on the diagonals at radius 0.75, inside the frame's 0.9. Their tops reach
        // y -0.05, a little way into the frame, so no gap shows.
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        p.push_back({MeshBuilder::Cylinder(0.05f, 0.5f, 6), PickupAt({0.75f * std::cos(a), -0.3f, 0.75f * std::sin(a)}), Rgba(60, 60, 70)});
    }
    return p;
}

Parts Multiplier() {
    const Color c = Rgba(170, 60, 230);
    return {{MeshBuilder::Sphere(0.55f, 6, 4), PickupAt(Vector3(0.0f), Vector3(0.0f), {1, 1, 0.35f}), c},
            {MeshBuilder::Box({0.5f, 0.1f, 0.24f}), PickupAt({0, 0.0f, 0}, {0, 0, 45}), kWhite},
            {MeshBuilder::Box({0.5f, 0.1f, 0.24f}), PickupAt({0, 0.0f, 0}, {0, 0, -45}), kWhite}};
}

Parts Board() {
    // Both pieces share the 20 degree roll, so the stripe stays aligned with the deck. Build gives
    // the skins the same roll; change the two together.
    return {{MeshBuilder::RoundedBox({0.5f, 0.1f, 1.4f}, 0.05f, 2), PickupAt(Vector3(0.0f), {0, 0, 20}), Rgba(255, 90, 60)},
            {MeshBuilder::Box({0.14f, 0.11f, 1.3f}), PickupAt(Vector3(0.0f), {0, 0, 20}), kWhite}};
}

Parts Box(const Color& body, const Color& band) {
    // The bands are 0.95 across against the cube's 0.9, so they stand out by 0.025 on each side
    // they wrap.
    return {{MeshBuilder::RoundedBox({0.9f, 0.9f, 0.9f}, 0.08f, 2), PickupAt(Vector3(0.0f)), body},
            {MeshBuilder::Box({0.95f, 0.18f, 0.95f}), PickupAt(Vector3(0.0f)), band},
            {MeshBuilder::Box({0.18f, 0.95f, 0.95f}), PickupAt(Vector3(0.0f)), band}};
}

Parts Hoverbike() {
    const Color paint = Rgba(30, 120, 230);
    return {{MeshBuilder::RoundedBox({0.5f, 0.35f, 1.4f}, 0.12f, 3), PickupAt(Vector3(0.0f)), paint},
            {MeshBuilder::RoundedBox({0.3f, 0.12f, 0.45f}, 0.04f), PickupAt({0, 0.22f, -0.2f}), Rgba(40, 42, 50)},
            {MeshBuilder::Cylinder(0.03f, 0.65f, 8), PickupAt({0, 0.42f, 0.5f}, {0, 0, 90}), Rgba(40, 42, 50)},
            {MeshBuilder::Box({0.52f, 0.08f, 1.0f}), PickupAt({0, -0.1f, 0}), Rgba(255, 210, 40)}};
}

Parts Balloon() {
    Parts p;
    const Color stripes[] = {Rgba(230, 50, 50), Rgba(255, 210, 40), Rgba(40, 140, 230)};
    // The envelope as stacked slices, widest a third of the way down.
    const float radii[] = {0.6f, 1.2f, 1.55f, 1.7f, 1.6f, 1.3f, 0.85f, 0.45f};
    // Slices are 0.42 high but only 0.4 apart, so neighbours overlap and leave no gap. The centres
    // run from y 5.2 down to 2.4, and i % 3 repeats the three stripe colours. The radii array must
    // hold as many entries as the loop has steps.
    for (int i = 0; i < 8; ++i)
        p.push_back({MeshBuilder::Cylinder(radii[i], 0.42f, 18), PickupAt({0, 5.2f - 0.4f * static_cast<float>(i), 0}), stripes[i % 3]});
    const Color rope = Rgba(120, 90, 60), basket = Rgba(150, 100, 50);
    for (float x : {-0.35f, 0.35f})
        for (float z : {-0.35f, 0.35f}) p.push_back({MeshBuilder::Box({0.03f, 1.2f, 0.03f}), PickupAt({x, 1.55f, z}), rope});
    p.push_back({MeshBuilder::RoundedBox({0.9f, 0.6f, 0.9f}, 0.06f, 2), PickupAt({0, 0.7f, 0}), basket});
    p.push_back({MeshBuilder::Box({0.95f, 0.08f, 0.95f}), PickupAt({0, 1.0f, 0}), Rgba(110, 70, 35)});
    return p;
}

Parts Target() {
    return {{MeshBuilder::Cylinder(0.55f, 0.1f, 18), PickupAt(Vector3(0.0f), {90, 0, 0}), Rgba(230, 50, 50)},
            {MeshBuilder::Cylinder(0.38f, 0.12f, 18), PickupAt(Vector3(0.0f), {90, 0, 0}), kWhite},
            {MeshBuilder::Cylinder(0.2f, 0.14f, 18), PickupAt(Vector3(0.0f), {90, 0, 0}), Rgba(230, 50, 50)}};
}

Parts Letter() {
    return {{MeshBuilder::RoundedBox({0.8f, 0.8f, 0.18f}, 0.08f, 2), PickupAt(Vector3(0.0f)), Rgba(255, 140, 20)},
            {MeshBuilder::RoundedBox({0.62f, 0.62f, 0.2f}, 0.06f, 2), PickupAt(Vector3(0.0f)), kWhite}};
}

Parts Chest() {
    const Color wood = Rgba(150, 90, 40);
    // The lid is a cylinder laid along x with its axis at y 0.2, exactly the top of the body
    // (-0.15 + 0.35). Its lower half is hidden in the body, and its radius of 0.4 matches half the
    // body's depth.
    return {{MeshBuilder::RoundedBox({1.2f, 0.7f, 0.8f}, 0.05f, 2), PickupAt({0, -0.15f, 0}), wood},
            {MeshBuilder::Cylinder(0.4f, 1.2f, 12), PickupAt({0, 0.2f, 0}, {0, 0, 90}, {1, 1, 1}), wood},
            {MeshBuilder::Box({1.25f, 0.1f, 0.85f}), PickupAt({0, 0.2f, 0}), kGold},
            {MeshBuilder::Box({0.2f, 0.25f, 0.1f}), PickupAt({0, 0.1f, 0.42f}), kGold}};
}

Parts Ramp() {
    return {{MeshBuilder::Box({1.6f, 0.1f, 1.2f}), PickupAt({0, -0.4f, 0}), Rgba(255, 200, 30)},
            {MeshBuilder::Box({0.3f, 0.12f, 0.9f}), PickupAt({0, -0.33f, -0.1f}), kWhite},
            {MeshBuilder::Box({0.7f, 0.12f, 0.3f}), PickupAt({-0.22f, -0.33f, 0.3f}, {0, 45, 0}), kWhite},
            {MeshBuilder::Box({0.7f, 0.12f, 0.3f}), PickupAt({0.22f, -0.33f, 0.3f}, {0, -45, 0}), kWhite}};
}

// An empty list means the kind shows nothing, and Build turns it into null. A new kind therefore
// stays invisible until it gets a case here.
Parts PartsFor(TypeItems type) {
    switch (type) {
        case TypeItems::coin: return Coin();
        case TypeItems::key: return Key();
        case TypeItems::sneaker: return Sneaker();
        case TypeItems::magnet: return Magnet();
        case TypeItems::jetpack: return Jetpack();
        case TypeItems::trampoline: return Trampoline();
        case TypeItems::xpoint: return Multiplier();
        case TypeItems::hoverboard: return Board();
        case TypeItems::scoreBooster: return Box(Rgba(170, 60, 230), kGold);
        case TypeItems::headStart: return Box(Rgba(30, 120, 230), kWhite);
        case TypeItems::mysteryBox: return Box(Rgba(40, 180, 90), Rgba(255, 90, 160));
        case TypeItems::hoverbike: return Hoverbike();
        case TypeItems::balloon: return Balloon();
        case TypeItems::missions: return Target();
        case TypeItems::challenge: return Letter();
        case TypeItems::boxBonus: return Chest();
        case TypeItems::roadBonus: return Ramp();
        default: return {};
    }
}

// Coins shine on their own; the rest get a halo in their own colour so they read from afar.
Color HaloFor(TypeItems type) {
    // Alpha 0 tells Build to add no halo at all. Kinds without a case of their own, such as the
    // sneaker and the boxes, share the pale yellow one.
    switch (type) {
        case TypeItems::coin: return Rgba(0, 0, 0, 0);
        case TypeItems::key: return Rgba(40, 170, 255, 90);
        case TypeItems::magnet: return Rgba(255, 60, 60, 90);
        case TypeItems::jetpack:
        case TypeItems::hoverbike: return Rgba(90, 200, 255, 90);
        case TypeItems::balloon: return Rgba(0, 0, 0, 0);
        default: return Rgba(255, 240, 160, 80);
    }
}

}  // namespace

GameObject* PickupModels::Build(TypeItems type, Transform* parent) {
    const Parts parts = PartsFor(type);
    if (parts.empty()) return nullptr;
    GameObject* model = ItemParts::Model("Model", parent, parts);
    if (type == TypeItems::hoverboard) {
        // The board on the track looks like the player's own board whenever it shows.
        GameObject* skin = GameObject::Create("Skin", model->transform());
        // The object is off while the component is added and its list filled, so the component
        // does not become active before it has skins to choose from.
        skin->SetActive(false);
        skin->AddComponent<ChangeMeshHoverboard>()->listHoverboard = HeroCatalog::BoardSkins(PickupAt(Vector3(0.0f), {0, 0, 20}));
        skin->SetActive(true);
    }
    const Color halo = HaloFor(type);
    // The mesh is plain white and the tint is passed separately, so one sphere serves all halo
    // colours.
    if (halo.a > 0.0f)
        ItemParts::Glow("Halo", model->transform(), {{MeshBuilder::Sphere(0.85f, 12, 8), PickupAt(Vector3(0.0f)), Color(1.0f)}}, halo);
    return model;
}

}  // namespace kv
