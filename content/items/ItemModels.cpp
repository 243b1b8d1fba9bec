/*
 * Builds the objects a hero wears or rides during a power-up, each as a root with a merged solid
 * mesh and glowing extras. Every builder also records on the root where the item belongs on each
 * hero body, and the left sneaker and the magnet carry a child that does the pulling. Register
 * makes one template of each under a hidden root and publishes them through Modules, so it has to
 * run before those fields are used.
 */
#include "content/items/ItemModels.h"

#include <vector>

#include "content/items/ItemParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/ParticleSystem.h"
#include "run/MagnetController.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"

namespace kv {

namespace {

using Part = ItemParts::Part;
Matrix4 At(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f)) {
    return ItemParts::At(p, euler, scale);
}

// Every hero body of the catalogue; they share one rig, so one fitting serves them all.
constexpr const char* kBodies[] = {"N01", "N02", "N03", "N04", "N05", "N06", "N07"};

// Each body gets its own entry, though bone, offset and angle are the same for all. A body missing
// from kBodies gets none, so a new hero has to be added there.
void FitAll(GameObject* item, const char* bone, const Vector3& point, const Vector3& angle) {
    auto* fit = item->AddComponent<ItemAddHero>();
    for (const char* body : kBodies) fit->setupItem.push_back({body, bone, point, angle, Vector3(1.0f)});
}

GameObject* Root(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(Layers::Hero);
    return go;
}

// A nozzle whose flame and exhaust point along its local -y.
void AddFlame(Transform* parent, const Vector3& at, const Vector3& euler) {
    // Flame and exhaust both hang from the nozzle, so one rotation aims them together: zero angles
    // fire down, and 90 degrees about x, as on the bike, fires towards -z.
    GameObject* nozzle = GameObject::Create("Nozzle", parent);
    nozzle->SetLayer(Layers::Hero);
    nozzle->transform()->SetLocalPosition(at);
    nozzle->transform()->SetLocalEulerAngles(euler);
    ItemParts::Glow("Flame", nozzle->transform(),
                    {{MeshBuilder::Capsule(0.05f, 0.32f, 8, 2), At({0, -0.16f, 0}), Color(1.0f)},
                     {MeshBuilder::Capsule(0.03f, 0.2f, 8, 2), At({0, -0.1f, 0}), Rgba(255, 255, 220)}},
                    Rgba(255, 150, 40));
    GameObject* go = GameObject::Create("Exhaust", nozzle->transform());
    go->SetLayer(Layers::Hero);
    // The half turn about x points the emitter's +y along the nozzle's -y.
    go->transform()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto* p = go->AddComponent<ParticleSystem>();
    p->maxParticles = 40;
    p->emissionRate = 45.0f;
    p->startLifetime = 0.35f;
    p->startSpeed = 4.0f;
    p->startSize = 0.16f;
    p->spread = 0.15f;
    p->gravity = Vector3(0.0f);
    p->startColor = Rgba(255, 200, 90);
    p->endColor = Rgba(120, 120, 130, 0);
}

}  // namespace

// The body and sole are slightly larger than the foot parts in HeroModel, 0.19 against 0.16 wide
// and 0.34 against 0.3 long for the body, so the sneaker covers the hero's own shoe. Keep that
// margin if either changes.
GameObject* ItemModels::BuildShoe(bool left, Transform* parent) {
    GameObject* shoe = Root(left ? "ShoeLeft" : "ShoeRight", parent);
    const Color body = Rgba(40, 200, 90), sole = Rgba(250, 250, 250), spring = Rgba(200, 205, 215);
    // Mirrors the stripe and the wing to the outer side of each foot: the stripe is at x -0.1 on
    // the left and 0.1 on the right.
    const float s = left ? -1.0f : 1.0f;
    std::vector<Part> parts = {
        {MeshBuilder::RoundedBox({0.19f, 0.13f, 0.34f}, 0.05f), At({0, 0.0f, 0.03f}), body},
        {MeshBuilder::Box({0.2f, 0.04f, 0.35f}), At({0, -0.08f, 0.03f}), sole},
        {MeshBuilder::Box({0.02f, 0.05f, 0.2f}), At({0.1f * s, 0.01f, 0.03f}), Rgba(255, 230, 60)},
    };
    // The spring under the heel that makes the high jump.
    for (int i = 0; i < 3; ++i)
        parts.push_back({MeshBuilder::Cylinder(0.07f, 0.025f, 10), At({0, -0.12f - 0.05f * i, -0.06f}), spring});
    // The rings lie at y -0.12, -0.17 and -0.22, so the pad at -0.27 is the next step down. A
    // fourth ring would need it lowered.
    parts.push_back({MeshBuilder::Cylinder(0.09f, 0.03f, 12), At({0, -0.27f, -0.06f}), sole});
    ItemParts::Model("Mesh", shoe->transform(), parts, Layers::Hero);
    ItemParts::Glow("Wing", shoe->transform(), {{MeshBuilder::Box({0.02f, 0.12f, 0.16f}), At({0.11f * s, 0.06f, -0.08f}, {-25, 0, 0}), Color(1.0f)}},
                    Rgba(120, 255, 160));
    FitAll(shoe, left ? "FootLeft" : "FootRight", {0, 0.0f, 0.0f}, Vector3(0.0f));
    // This makes the two shoes more than mirror images: a right shoe worn alone has no pull.
    if (left) {
        // One pull for the pair: coins under a sneaker jump come in.
        GameObject* pull = GameObject::Create("Pull", shoe->transform());
        auto* magnet = pull->AddComponent<MagnetController>();
        magnet->typeMagnet = TypeMagnet::sneaker;
        magnet->radiusMagnet = 3.0f;
        magnet->speedMove = 0.6f;
        magnet->radiusEnd = 0.4f;
    }
    return shoe;
}

// The disc is turned so its axis lies along z and forms the bend of the U. The arms rise from it
// to y 0.3 and the slightly thicker tips cap them, so the poles are at the +y end.
GameObject* ItemModels::BuildMagnet(Transform* parent) {
    GameObject* magnet = Root("Magnet", parent);
    const Color red = Rgba(225, 35, 40), tip = Rgba(230, 232, 240), grip = Rgba(50, 50, 60);
    ItemParts::Model("Mesh", magnet->transform(),
                     {{MeshBuilder::Cylinder(0.2f, 0.1f, 16), At({0, 0.0f, 0}, {90, 0, 0}), red},
                      {MeshBuilder::Box({0.1f, 0.3f, 0.1f}), At({-0.15f, 0.15f, 0}), red},
                      {MeshBuilder::Box({0.1f, 0.3f, 0.1f}), At({0.15f, 0.15f, 0}), red},
                      {MeshBuilder::Box({0.11f, 0.09f, 0.11f}), At({-0.15f, 0.33f, 0}), tip},
                      {MeshBuilder::Box({0.11f, 0.09f, 0.11f}), At({0.15f, 0.33f, 0}), tip},
                      {MeshBuilder::Cylinder(0.05f, 0.2f, 8), At({0, -0.2f, 0}), grip}},
                     Layers::Hero);
    ItemParts::Glow("Field", magnet->transform(),
                    {{MeshBuilder::Sphere(0.07f, 8, 6), At({-0.15f, 0.42f, 0}), Color(1.0f)},
                     {MeshBuilder::Sphere(0.07f, 8, 6), At({0.15f, 0.42f, 0}), Color(1.0f)}},
                    Rgba(140, 200, 255));
    // Held up in the right hand, poles forward.
    FitAll(magnet, "HandRight", {0, -0.05f, 0.08f}, {-70.0f, 0.0f, 0.0f});
    // The pull is a child at the magnet's origin and travels with it. Its radius is 10, against 3
    // for the sneakers.
    GameObject* pull = GameObject::Create("Pull", magnet->transform());
    auto* controller = pull->AddComponent<MagnetController>();
    controller->typeMagnet = TypeMagnet::magnet;
    controller->radiusMagnet = 10.0f;
    controller->speedMove = 0.6f;
    controller->radiusEnd = 0.5f;
    return magnet;
}

GameObject* ItemModels::BuildJetpack(Transform* parent) {
    GameObject* pack = Root("Rocket", parent);
    const Color tank = Rgba(240, 240, 245), band = Rgba(230, 60, 40), metal = Rgba(90, 95, 110);
    std::vector<Part> parts = {{MeshBuilder::RoundedBox({0.36f, 0.44f, 0.1f}, 0.04f), At({0, 0, 0.02f}), metal}};
    for (float x : {-0.12f, 0.12f}) {
        parts.push_back({MeshBuilder::Capsule(0.1f, 0.55f, 12, 3), At({x, 0.0f, -0.08f}), tank});
        // The band's radius of 0.105 just clears the tank's 0.1, so it shows as a ring around it.
        parts.push_back({MeshBuilder::Cylinder(0.105f, 0.06f, 12), At({x, 0.1f, -0.08f}), band});
        parts.push_back({MeshBuilder::Cylinder(0.06f, 0.1f, 10), At({x, -0.3f, -0.08f}), metal});
    }
    ItemParts::Model("Mesh", pack->transform(), parts, Layers::Hero);
    // Same x offsets as the tanks. The metal nozzles end at y -0.35, so the flames start 0.01
    // below them, and moving one means moving the other.
    for (float x : {-0.12f, 0.12f}) AddFlame(pack->transform(), {x, -0.36f, -0.08f}, Vector3(0.0f));
    FitAll(pack, "Back", {0, -0.05f, -0.06f}, Vector3(0.0f));
    return pack;
}

// Modelled facing +z with its origin at ground level. It is fitted to "Model" and not to a bone
// further down, so it doesn't swing with the hips or legs.
GameObject* ItemModels::BuildHoverbike(Transform* parent) {
    GameObject* bike = Root("Cable", parent);
    const Color paint = Rgba(30, 120, 230), trim = Rgba(255, 210, 40), dark = Rgba(40, 42, 50);
    ItemParts::Model("Mesh", bike->transform(),
                     {{MeshBuilder::RoundedBox({0.5f, 0.3f, 1.7f}, 0.12f, 3), At({0, 0.3f, 0.1f}), paint},
                      {MeshBuilder::RoundedBox({0.52f, 0.08f, 1.2f}, 0.03f), At({0, 0.2f, 0.1f}), trim},
                      {MeshBuilder::RoundedBox({0.32f, 0.1f, 0.5f}, 0.04f), At({0, 0.49f, -0.25f}), dark},
                      {MeshBuilder::RoundedBox({0.34f, 0.25f, 0.3f}, 0.08f), At({0, 0.52f, 0.72f}, {-30, 0, 0}), paint},
                      {MeshBuilder::Cylinder(0.025f, 0.7f, 8), At({0, 0.78f, 0.62f}, {0, 0, 90}), dark},
                      {MeshBuilder::Cylinder(0.04f, 0.3f, 8), At({0, 0.62f, 0.66f}, {-20, 0, 0}), dark}},
                     Layers::Hero);
    ItemParts::Glow("Pads", bike->transform(),
                    {{MeshBuilder::Cylinder(0.2f, 0.05f, 14), At({0, 0.1f, 0.62f}), Color(1.0f)},
                     {MeshBuilder::Cylinder(0.2f, 0.05f, 14), At({0, 0.1f, -0.42f}), Color(1.0f)},
                     {MeshBuilder::Sphere(0.07f, 8, 6), At({0, 0.55f, 0.9f}), Rgba(255, 255, 210)}},
                    Rgba(90, 220, 255));
    // The body ends at z 0.1 - 0.85 = -0.75, which leaves the nozzle 0.05 behind it.
    AddFlame(bike->transform(), {0.0f, 0.3f, -0.8f}, {90.0f, 0.0f, 0.0f});  // thrust out of the tail
    // Ridden from the hero's root, under its feet.
    FitAll(bike, "Model", {0, 0.0f, 0.0f}, Vector3(0.0f));
    return bike;
}

void ItemModels::Register() {
    // One field stands for all five, since they are set together below.
    if (Modules::itemMagnet) return;  // built once per process
    GameObject* root = GameObject::Create("ListItemUse");
    // Done before the builders run, so the models are created under an already inactive parent.
    root->SetActive(false);  // templates stay inactive
    DontDestroyOnLoad(root);
    Transform* t = root->transform();
    Modules::itemShoeLeft = BuildShoe(true, t);
    Modules::itemShoeRight = BuildShoe(false, t);
    Modules::itemMagnet = BuildMagnet(t);
    Modules::itemRocket = BuildJetpack(t);
    Modules::itemCable = BuildHoverbike(t);
}

}  // namespace kv
