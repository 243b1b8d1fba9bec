/*
 * Assembles a jointed low-poly character from primitive shapes as a tree of named objects. Build
 * lays out the skeleton from the hips outward, and each visible bone gets one mesh merged from its
 * coloured parts. HeadParts picks the shapes for the chosen head style, while the rest of the body
 * differs between heroes just in colour and size. Names and nesting matter as much as the shapes,
 * since item fittings refer to bones by name.
 */
#include "content/heroes/HeroModel.h"

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace kv {

namespace {

using Part = MeshBuilder::Part;
using Head = HeroLook::Head;

// The rotation applies first, so a part turns about its own origin and is then moved to p. Angles
// are in degrees.
Matrix4 HeroPartAt(const Vector3& p, const Vector3& euler = Vector3(0.0f)) {
    return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(EulerToQuaternion(euler));
}

// One material per model: the part colours live in the merged mesh's vertex tints.
std::shared_ptr<Material> White() {
    // Every bone of every hero shares this one instance, so changing its colour later would retint
    // them all.
    static const auto material = Material::Create(Color(1.0f));
    return material;
}

// `at` is the joint's position in the parent's space and the parts are placed around that joint,
// so rotating the bone swings its mesh and its child bones about it.
GameObject* Bone(const char* name, Transform* parent, const Vector3& at, const std::vector<Part>& parts) {
    GameObject* bone = GameObject::Create(name, parent);
    bone->SetLayer(Layers::Hero);
    bone->transform()->SetLocalPosition(at);
    if (!parts.empty()) bone->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), White());
    return bone;
}

// The empty list makes Bone skip the renderer, which leaves a bare transform for other objects to
// hang from.
GameObject* Anchor(const char* name, Transform* parent, const Vector3& at) { return Bone(name, parent, at, {}); }

std::vector<Part> HeadParts(const HeroLook& l) {
    std::vector<Part> p;
    const bool robot = l.head == Head::Robot;
    const bool alien = l.head == Head::Alien;
    // Skull diameter: halved for the sphere below, and reused to push the eyes and nose out to the
    // surface of the larger alien skull.
    const float size = alien ? 0.62f : 0.5f;
    if (robot) {
        p.push_back({MeshBuilder::RoundedBox({0.5f, 0.46f, 0.46f}, 0.08f), HeroPartAt({0, 0.25f, 0}), l.skin});
        p.push_back({MeshBuilder::RoundedBox({0.42f, 0.12f, 0.08f}, 0.03f), HeroPartAt({0, 0.28f, 0.22f}), l.accent});
        p.push_back({MeshBuilder::Cylinder(0.02f, 0.25f, 6), HeroPartAt({0.12f, 0.6f, 0}), l.hair});
        p.push_back({MeshBuilder::Sphere(0.05f, 8, 6), HeroPartAt({0.12f, 0.74f, 0}), l.accent});
        return p;
    }
    p.push_back({MeshBuilder::Sphere(size * 0.5f, 14, 10), HeroPartAt({0, 0.26f, 0}), l.skin});
    const Color eye = alien ? Rgba(20, 20, 30) : Rgba(35, 30, 30);
    const float eyeSize = alien ? 0.075f : 0.045f;
    for (float x : {-0.09f, 0.09f})
        p.push_back({MeshBuilder::Sphere(eyeSize, 8, 6), HeroPartAt({x * (alien ? 1.3f : 1.0f), 0.3f, size * 0.45f}), eye});
    p.push_back({MeshBuilder::Sphere(0.045f, 8, 6), HeroPartAt({0, 0.22f, size * 0.5f}), l.skin * 0.92f});
    switch (l.head) {
        case Head::Cap:
            p.push_back({MeshBuilder::Sphere(0.27f, 14, 8), HeroPartAt({0, 0.36f, -0.01f}), l.hair});
            // The eyes are at positive z, so this puts the brim at the back of the head.
            p.push_back({MeshBuilder::Box({0.3f, 0.04f, 0.22f}), HeroPartAt({0, 0.4f, -0.3f}), l.accent});
            break;
        case Head::Ponytail:
            p.push_back({MeshBuilder::Sphere(0.27f, 14, 8), HeroPartAt({0, 0.33f, -0.04f}), l.hair});
            p.push_back({MeshBuilder::Capsule(0.08f, 0.4f, 8, 3), HeroPartAt({0, 0.3f, -0.32f}, {40, 0, 0}), l.hair});
            p.push_back({MeshBuilder::Sphere(0.05f, 8, 6), HeroPartAt({0, 0.44f, -0.27f}), l.accent});
            break;
        case Head::Spiky:
            for (int i = 0; i < 5; ++i) {
                // a runs -40, -20, 0, 20, 40 degrees. The same value gives the sideways offset,
                // -0.16 to 0.16, and the opposite roll, so the outer spikes lean away from the
                // middle.
                const float a = -40.0f + 20.0f * static_cast<float>(i);
                p.push_back({MeshBuilder::Capsule(0.06f, 0.3f, 6, 2), HeroPartAt({a * 0.004f, 0.5f, -0.05f}, {-20, 0, -a}), l.hair});
            }
            p.push_back({MeshBuilder::Sphere(0.26f, 12, 8), HeroPartAt({0, 0.34f, -0.05f}), l.hair});
            break;
        case Head::Puff:
            p.push_back({MeshBuilder::Sphere(0.27f, 12, 8), HeroPartAt({0, 0.32f, -0.05f}), l.hair});
            p.push_back({MeshBuilder::Sphere(0.2f, 12, 8), HeroPartAt({0, 0.62f, -0.1f}), l.hair});
            p.push_back({MeshBuilder::Cylinder(0.26f, 0.06f, 14), HeroPartAt({0, 0.42f, 0}, {-10, 0, 0}), l.accent});
            break;
        case Head::Alien:
            for (float x : {-0.14f, 0.14f}) {
                // A feeler at x 0.14 rolls by -16.8 degrees and leans outwards, which is why its
                // ball sits further out at x 0.21. Change the roll and the 1.5 factor together, or
                // the ball comes off the tip.
                p.push_back({MeshBuilder::Cylinder(0.02f, 0.3f, 6), HeroPartAt({x, 0.68f, 0}, {0, 0, x * -120.0f}), l.hair});
                p.push_back({MeshBuilder::Sphere(0.055f, 8, 6), HeroPartAt({x * 1.5f, 0.84f, 0}), l.accent});
            }
            break;
        case Head::Beanie:
            p.push_back({MeshBuilder::Sphere(0.275f, 14, 8), HeroPartAt({0, 0.36f, 0}), l.accent});
            p.push_back({MeshBuilder::Sphere(0.07f, 8, 6), HeroPartAt({0, 0.64f, 0}), l.hair});
            p.push_back({MeshBuilder::RoundedBox({0.3f, 0.14f, 0.12f}, 0.05f), HeroPartAt({0, 0.12f, 0.2f}), l.hair});
            break;
        case Head::Robot: break;
    }
    return p;
}

}  // namespace

GameObject* HeroModel::Build(const HeroLook& l, Transform* parent) {
    // Bulk widens the hips and torso and moves the shoulders and legs outwards. Limb thickness,
    // head and feet keep their size, so sneakers fit a hero of any bulk.
    const float w = l.bulk;
    GameObject* model = Anchor("Model", parent, {0, 0, 0});
    model->transform()->SetLocalScale(Vector3(l.height));
    // The height follows from the leg chain: 0.95 - 0.08 - 0.42 - 0.40 puts the foot bone at 0.05
    // and its sole at about the model's origin. Lengthening a leg means raising the hips as well.
    Transform* hips = Bone("Hips", model->transform(), {0, 0.95f, 0},
                           {{MeshBuilder::RoundedBox({0.42f * w, 0.22f, 0.26f}, 0.06f), HeroPartAt({0, 0, 0}), l.pants}})
                          ->transform();
    // The belt box is slightly wider and deeper than the torso box, 0.49 against 0.48 and 0.31
    // against 0.3, so it shows on all sides instead of sharing the torso's faces.
    Transform* torso = Bone("Torso", hips, {0, 0.1f, 0},
                            {{MeshBuilder::RoundedBox({0.48f * w, 0.55f, 0.3f}, 0.1f), HeroPartAt({0, 0.3f, 0}), l.shirt},
                             {MeshBuilder::Box({0.49f * w, 0.08f, 0.31f}), HeroPartAt({0, 0.12f, 0}), l.accent}})
                           ->transform();
    Anchor("Back", torso, {0, 0.35f, -0.17f});
    Bone("Head", torso, {0, 0.6f, 0}, HeadParts(l));
    for (int side : {-1, 1}) {
        const bool left = side < 0;
        const float s = static_cast<float>(side);
        Transform* arm = Bone(left ? "ArmLeft" : "ArmRight", torso, {0.3f * w * s, 0.5f, 0},
                              {{MeshBuilder::Capsule(0.075f, 0.34f, 8, 3), HeroPartAt({0.02f * s, -0.14f, 0}), l.shirt}})
                             ->transform();
        Transform* fore = Bone(left ? "ForeArmLeft" : "ForeArmRight", arm, {0.02f * s, -0.3f, 0},
                               {{MeshBuilder::Capsule(0.065f, 0.3f, 8, 3), HeroPartAt({0, -0.13f, 0}), l.skin},
                                {MeshBuilder::Sphere(0.08f, 8, 6), HeroPartAt({0, -0.3f, 0}), l.skin}})
                              ->transform();
        // Same point as the centre of the hand sphere above, so a held item sits in the fist.
        Anchor(left ? "HandLeft" : "HandRight", fore, {0, -0.3f, 0});
        Transform* leg = Bone(left ? "LegLeft" : "LegRight", hips, {0.12f * w * s, -0.08f, 0},
                              {{MeshBuilder::Capsule(0.095f, 0.45f, 8, 3), HeroPartAt({0, -0.2f, 0}), l.pants}})
                             ->transform();
        Transform* shin = Bone(left ? "ShinLeft" : "ShinRight", leg, {0, -0.42f, 0},
                               {{MeshBuilder::Capsule(0.085f, 0.42f, 8, 3), HeroPartAt({0, -0.18f, 0}), l.pants}})
                              ->transform();
        Bone(left ? "FootLeft" : "FootRight", shin, {0, -0.4f, 0.05f},
             {{MeshBuilder::RoundedBox({0.16f, 0.1f, 0.3f}, 0.04f), HeroPartAt({0, -0.02f, 0.03f}), l.shoes},
              {MeshBuilder::Box({0.17f, 0.03f, 0.31f}), HeroPartAt({0, -0.07f, 0.03f}), Rgba(245, 245, 245)}});
    }
    return model;
}

}  // namespace kv
