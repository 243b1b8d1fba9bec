/*
 * Assembles the police figure and the police car from primitive meshes and returns each as an
 * inactive root object. Lists of coloured parts are merged into one mesh per moving piece, and
 * Part hangs that mesh on an object whose origin is the pivot of the piece. BuildFigure nests
 * those objects along the paths that ChaserClips animates, so names and nesting are a contract
 * between the two files. The root then gets its Animation with clips, and the chaser also gets the
 * controller that refers to those clips by name.
 */
#include "content/chaser/ChaserModels.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/chaser/ChaserClips.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "run/EnemyController.h"

namespace kv {

namespace {

using Parts = std::vector<MeshBuilder::Part>;

const Color kUniform = Rgba(28, 42, 86);
const Color kTrousers = Rgba(22, 28, 48);
const Color kSkin = Rgba(224, 172, 132);
const Color kBlack = Rgba(20, 20, 24);
const Color kGold = Rgba(236, 190, 60);
const Color kWhite = Rgba(236, 238, 242);
const Color kGlass = Rgba(40, 52, 70);

MeshBuilder::Part At(std::shared_ptr<Mesh> mesh, const Vector3& p, const Color& color, const Vector3& degrees = Vector3(0.0f)) {
    // The rotation applies first, about the mesh's own origin, and the translation second, so p is
    // where the origin of the mesh ends up however it is turned.
    Matrix4 m = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(EulerToQuaternion(degrees));
    return {std::move(mesh), m, color};
}

// Vertex colours carry the parts' colours; one white material serves every part.
const std::shared_ptr<Material>& Painted() {
    // Created on the first call instead of during static initialisation, then shared by the figure
    // and the car body alike, so a change to it would show on all of them.
    static const std::shared_ptr<Material> m = Material::Create();
    return m;
}

// The position is the pivot in the parent's frame, and the parts are laid out relative to it.
// Merging leaves one renderer per piece, so parts within a piece cannot move on their own.
GameObject* Part(const char* name, Transform* parent, const Vector3& at, const Parts& parts) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), Painted());
    return go;
}

// ---- the police figure ----

Parts TorsoParts() {
    // The origin is at the waist, and the body spans y 0.02 to 0.64. Details reach slightly past
    // the front face at z = 0.15, the chest badge to 0.165, so that surfaces do not coincide and
    // flicker.
    return {At(MeshBuilder::RoundedBox({0.52f, 0.62f, 0.30f}, 0.08f), {0, 0.33f, 0}, kUniform),
            At(MeshBuilder::Box({0.54f, 0.08f, 0.32f}), {0, 0.04f, 0}, kBlack),
            At(MeshBuilder::Box({0.08f, 0.06f, 0.02f}), {0, 0.04f, 0.165f}, kGold),
            At(MeshBuilder::Box({0.07f, 0.09f, 0.02f}), {-0.13f, 0.47f, 0.155f}, kGold),
            At(MeshBuilder::Box({0.05f, 0.24f, 0.01f}), {0, 0.44f, 0.152f}, kBlack),
            At(MeshBuilder::Box({0.20f, 0.06f, 0.02f}), {0, 0.6f, 0.15f}, kWhite),
            At(MeshBuilder::Box({0.12f, 0.03f, 0.32f}), {-0.2f, 0.62f, 0}, kGold),
            At(MeshBuilder::Box({0.12f, 0.03f, 0.32f}), {0.2f, 0.62f, 0}, kGold),
            At(MeshBuilder::Box({0.12f, 0.14f, 0.10f}), {0.22f, 0.05f, 0.1f}, kBlack)};
}

Parts HeadParts() {
    // The origin is at the neck, where the head turns. The eye centres lie almost exactly on the
    // surface of the head sphere, so about half of each eye shows.
    return {At(MeshBuilder::Cylinder(0.06f, 0.1f, 10), {0, 0.03f, 0}, kSkin),
            At(MeshBuilder::Sphere(0.15f, 14, 10), {0, 0.17f, 0}, kSkin),
            At(MeshBuilder::Sphere(0.022f, 6, 4), {-0.055f, 0.2f, 0.135f}, kBlack),
            At(MeshBuilder::Sphere(0.022f, 6, 4), {0.055f, 0.2f, 0.135f}, kBlack),
            At(MeshBuilder::Cylinder(0.165f, 0.11f, 16), {0, 0.3f, 0}, kUniform),
            At(MeshBuilder::Cylinder(0.185f, 0.04f, 16), {0, 0.37f, 0.01f}, kUniform),
            At(MeshBuilder::Box({0.26f, 0.02f, 0.14f}), {0, 0.255f, 0.16f}, kBlack, {-8.0f, 0, 0}),
            At(MeshBuilder::Box({0.34f, 0.025f, 0.02f}), {0, 0.27f, 0.16f}, kGold),
            At(MeshBuilder::Box({0.06f, 0.07f, 0.02f}), {0, 0.33f, 0.17f}, kGold)};
}

Parts ArmParts(bool withBaton) {
    // The arm hangs down from a shoulder at the origin, so an angle in a clip swings it about the
    // shoulder and the hand at y = -0.5 follows.
    Parts parts{At(MeshBuilder::Capsule(0.075f, 0.52f, 10), {0, -0.22f, 0}, kUniform),
                At(MeshBuilder::Cylinder(0.08f, 0.04f, 10), {0, -0.42f, 0}, kGold),
                At(MeshBuilder::Sphere(0.07f, 10, 6), {0, -0.5f, 0}, kSkin)};
    // The quarter turn about x lays the upright cylinder along z. With a length of 0.42 centred at
    // z = 0.1 the baton reaches from 0.11 behind the hand to 0.31 in front.
    if (withBaton) parts.push_back(At(MeshBuilder::Cylinder(0.025f, 0.42f, 8), {0, -0.52f, 0.1f}, kBlack, {90.0f, 0, 0}));
    return parts;
}

Parts LegParts() {
    // Hangs from a hip at the origin. The sole is at -0.9 - 0.05 = -0.95, which the hip height of
    // 0.95 lifts to exactly y = 0.
    return {At(MeshBuilder::Capsule(0.1f, 0.9f, 10), {0, -0.42f, 0}, kTrousers),
            At(MeshBuilder::Box({0.02f, 0.7f, 0.02f}), {-0.1f, -0.4f, 0}, kGold),
            At(MeshBuilder::RoundedBox({0.15f, 0.1f, 0.28f}, 0.04f), {0, -0.9f, 0.05f}, kBlack)};
}

// The object names and their nesting form the track paths of the clips, such as Police/Torso/ArmL.
// Renaming or moving a joint here without changing the path there would leave it without
// animation.
void BuildFigure(Transform* root) {
    GameObject* police = GameObject::Create("Police", root);
    // The clips write this position as well, so the value has to stay equal to their hip height.
    police->transform()->SetLocalPosition({0, 0.95f, 0});
    GameObject* torso = Part("Torso", police->transform(), {0, 0.02f, 0}, TorsoParts());
    Part("Head", torso->transform(), {0, 0.66f, 0}, HeadParts());
    Part("ArmL", torso->transform(), {-0.34f, 0.58f, 0}, ArmParts(false));
    Part("ArmR", torso->transform(), {0.34f, 0.58f, 0}, ArmParts(true));
    Part("LegL", police->transform(), {-0.13f, 0, 0}, LegParts());
    Part("LegR", police->transform(), {0.13f, 0, 0}, LegParts());
    // A sibling of the figure instead of a child, so the shadow stays on the ground while the hips
    // bob. The small height keeps it clear of the ground surface.
    GameObject* shadow = GameObject::Create("Shadow", root);
    shadow->transform()->SetLocalPosition({0, 0.02f, 0});
    shadow->AddComponent<BlobShadow>()->size = 0.9f;
}

// ---- the police car ----

Parts CarBodyParts() {
    // Trim and glass are slightly larger than the shell they cover: the 1.93 wide stripe stands
    // 0.015 out on each side of the 1.9 wide body. The dark red and blue boxes at the end are the
    // lamp housings that stay visible while a light is shrunk.
    Parts parts{At(MeshBuilder::RoundedBox({1.9f, 0.56f, 4.3f}, 0.12f), {0, 0.6f, 0}, kWhite),
                At(MeshBuilder::Box({1.93f, 0.16f, 3.7f}), {0, 0.62f, 0}, kUniform),
                At(MeshBuilder::Box({1.92f, 0.18f, 0.16f}), {0, 0.4f, 2.14f}, kBlack),
                At(MeshBuilder::Box({1.92f, 0.18f, 0.16f}), {0, 0.4f, -2.14f}, kBlack),
                At(MeshBuilder::RoundedBox({1.7f, 0.56f, 2.1f}, 0.12f), {0, 1.12f, -0.25f}, kWhite),
                At(MeshBuilder::Box({1.73f, 0.32f, 1.8f}), {0, 1.14f, -0.25f}, kGlass),
                At(MeshBuilder::Box({1.5f, 0.34f, 0.06f}), {0, 1.12f, 0.8f}, kGlass, {-20.0f, 0, 0}),
                At(MeshBuilder::Box({1.5f, 0.3f, 0.06f}), {0, 1.12f, -1.3f}, kGlass, {20.0f, 0, 0}),
                At(MeshBuilder::Box({0.4f, 0.14f, 0.04f}), {-0.62f, 0.68f, 2.16f}, Rgba(255, 244, 200)),
                At(MeshBuilder::Box({0.4f, 0.14f, 0.04f}), {0.62f, 0.68f, 2.16f}, Rgba(255, 244, 200)),
                At(MeshBuilder::Box({0.36f, 0.14f, 0.04f}), {-0.65f, 0.68f, -2.16f}, Rgba(200, 30, 30)),
                At(MeshBuilder::Box({0.36f, 0.14f, 0.04f}), {0.65f, 0.68f, -2.16f}, Rgba(200, 30, 30)),
                At(MeshBuilder::Sphere(0.16f, 12, 6), {-0.97f, 0.72f, -0.1f}, kGold),
                At(MeshBuilder::Sphere(0.16f, 12, 6), {0.97f, 0.72f, -0.1f}, kGold),
                At(MeshBuilder::Box({1.1f, 0.1f, 0.32f}), {0, 1.45f, -0.2f}, kBlack),
                At(MeshBuilder::Box({0.48f, 0.14f, 0.26f}), {-0.28f, 1.56f, -0.2f}, Rgba(110, 20, 20)),
                At(MeshBuilder::Box({0.48f, 0.14f, 0.26f}), {0.28f, 1.56f, -0.2f}, Rgba(20, 30, 120))};
    for (float x : {-0.88f, 0.88f})
        for (float z : {-1.35f, 1.35f}) {
            // Turned about z so that the axle runs along x. Radius and centre height are both
            // 0.36, which puts the tyre on y = 0; the hub below is 0.02 wider than the tyre and
            // shows on both sides.
            parts.push_back(At(MeshBuilder::Cylinder(0.36f, 0.26f, 16), {x, 0.36f, z}, kBlack, {0, 0, 90.0f}));
            parts.push_back(At(MeshBuilder::Cylinder(0.2f, 0.28f, 12), {x, 0.36f, z}, Rgba(170, 176, 186), {0, 0, 90.0f}));
        }
    return parts;
}

void BuildLight(const char* name, Transform* parent, float x, const Color& glow) {
    // Each lamp has its own material, since the glow colours differ. Being unlit, it looks equally
    // bright whatever the scene's light does.
    auto material = Material::Create(glow);
    material->lit = false;
    material->emission = glow;
    GameObject* light = GameObject::Create(name, parent);
    // Same centre as the matching housing in CarBodyParts, and the box is 0.02 larger each way, so
    // a lit lamp hides its housing. The pivot is in the middle, so the clip shrinks the lamp into
    // the housing; move the two together.
    light->transform()->SetLocalPosition({x, 1.56f, -0.2f});
    light->AddComponent<MeshRenderer>(MeshBuilder::Box({0.5f, 0.16f, 0.28f}), material);
}

}  // namespace

GameObject* ChaserModels::BuildChaser() {
    GameObject* root = GameObject::Create("EnemyLeft");
    // Switched off before any part or component is added, so the template is assembled and handed
    // back inactive.
    root->SetActive(false);
    BuildFigure(root->transform());

    auto* anim = root->AddComponent<Animation>();
    // The controller chooses among the clips, so none should begin by itself.
    anim->SetPlayAutomatically(false);
    for (const auto& clip : {ChaserClips::Run(), ChaserClips::Jump(), ChaserClips::Fall(), ChaserClips::Stan(),
                             ChaserClips::Attack(), ChaserClips::Idle()})
        anim->AddClip(clip);

    auto* chaser = root->AddComponent<EnemyController>();
    // The controller gets the clips as names, which must be the ones the clips were created with
    // above.
    chaser->aniEnemy = anim;
    chaser->aniRun = ChaserClips::kRun;
    chaser->aniJump = ChaserClips::kJump;
    chaser->aniFall = ChaserClips::kFall;
    chaser->aniStan = ChaserClips::kStan;
    chaser->aniAttack = ChaserClips::kAttack;
    chaser->aniIdleStart = ChaserClips::kIdle;
    // Near sits in view between the camera and the hero; far is behind the camera.
    chaser->pointX = 0.0f;
    chaser->pointZNear = -3.2f;
    chaser->pointZFar = -16.0f;
    return root;
}

GameObject* ChaserModels::BuildPoliceCar() {
    GameObject* root = GameObject::Create("PoliceCar");
    root->SetActive(false);
    Part("Body", root->transform(), {0, 0, 0}, CarBodyParts());
    // The names are the track paths of the Lights clip, and the offsets match the two housings on
    // the roof.
    BuildLight("LightRed", root->transform(), -0.28f, Rgba(255, 40, 40));
    BuildLight("LightBlue", root->transform(), 0.28f, Rgba(50, 110, 255));
    GameObject* shadow = GameObject::Create("Shadow", root->transform());
    shadow->transform()->SetLocalPosition({0, 0.02f, 0});
    shadow->AddComponent<BlobShadow>()->size = 4.4f;

    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(ChaserClips::Lights());
    // A default clip together with automatic playing lets the lamps flash without a controller.
    anim->SetDefaultClip(ChaserClips::kLights);
    anim->SetPlayAutomatically(true);
    return root;
}

}  // namespace kv
