/*
 * Generates a hoverboard from a BoardLook, with no model file. Deck picks a width and length for
 * the shape, lays down the slab, end caps and stripe, lets AddShapeParts add what is special to
 * the shape, and finishes with two hover pads. DeckMesh moves the parts by a given matrix and
 * merges them into one mesh, and Build puts that mesh on a game object with a glowing plane
 * beneath it. In the board's own space the nose points to +z and the deck's top lies at y = 0.
 */
#include "content/heroes/BoardModel.h"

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
using Shape = BoardLook::Shape;

// Scale is applied first, then rotation, then the move, so a part is stretched along its own axes
// and its position is not scaled. Angles are in degrees.
Matrix4 At(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f)) {
    return glm::scale(glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(EulerToQuaternion(euler)), scale);
}

float Width(Shape shape) {
    switch (shape) {
        case Shape::Wide: return 0.62f;
        case Shape::Disc: return 0.78f;
        case Shape::Long: return 0.38f;
        case Shape::Wing: return 0.42f;
        default: return 0.48f;
    }
}

float Length(Shape shape) {
    switch (shape) {
        case Shape::Twin: return 1.4f;
        case Shape::Disc: return 1.0f;
        case Shape::Long: return 2.0f;
        default: return 1.6f;
    }
}

// What sets each shape apart from the plain deck: fins, tails, wings, engines, rails.
void AddShapeParts(const BoardLook& l, float length, std::vector<Part>& p) {
    // The tail is at negative z, so a 1.6 long deck ends at -0.8 and anything placed below tailZ
    // sticks out behind it.
    const float tailZ = -length * 0.5f;
    switch (l.shape) {
        case Shape::Finned:
            for (float x : {-0.18f, 0.18f})
                p.push_back({MeshBuilder::Box({0.03f, 0.18f, 0.3f}), At({x, -0.14f, -0.6f}, {-15, 0, 0}), l.stripe});
            break;
        case Shape::Wide:
            for (float x : {-0.3f, 0.3f})
                p.push_back({MeshBuilder::Box({0.04f, 0.05f, length * 0.8f}), At({x, 0.0f, 0}), l.stripe});
            break;
        // The prongs are 0.18 wide with centres 0.28 apart, which leaves a notch of about 0.1.
        // Multiplying x by 90 turns them 12.6 degrees in opposite directions.
        case Shape::Swallow:
            // Two prongs at the tail with a notch between them.
            for (float x : {-0.14f, 0.14f})
                p.push_back({MeshBuilder::RoundedBox({0.18f, 0.08f, 0.42f}, 0.04f), At({x, -0.04f, tailZ - 0.12f}, {0, x * 90.0f, 0}),
                             l.deck});
            break;
        case Shape::Disc:
            // The disc's whole deck is made here, since Deck skips the slab for it. The cylinder
            // is stretched by 1.15 along z, and the inner disc rises 0.01 above it so that the two
            // tops do not coincide and flicker.
            p.push_back({MeshBuilder::Cylinder(0.5f, 0.08f, 28), At({0, -0.04f, 0}, {0, 0, 0}, {1.0f, 1.0f, 1.15f}), l.deck});
            p.push_back({MeshBuilder::Cylinder(0.3f, 0.09f, 24), At({0, -0.035f, 0}), l.stripe});
            break;
        case Shape::Long:
            for (float z : {-0.75f, 0.75f})
                p.push_back({MeshBuilder::Box({0.42f, 0.05f, 0.08f}), At({0, -0.11f, z}), l.stripe});
            break;
        case Shape::Wing:
            // Swept wings either side and a tail fin standing up.
            for (float side : {-1.0f, 1.0f})
                p.push_back({MeshBuilder::Box({0.42f, 0.04f, 0.5f}), At({side * 0.38f, -0.05f, -0.25f}, {0, side * 30.0f, 0}),
                             l.stripe});
            p.push_back({MeshBuilder::Box({0.03f, 0.22f, 0.3f}), At({0, 0.08f, tailZ + 0.15f}, {-20, 0, 0}), l.stripe});
            break;
        case Shape::Jet:
            // Twin engine pods under the tail, glowing at their nozzles.
            for (float x : {-0.19f, 0.19f}) {
                // Pods and nozzles are turned 90 degrees about x, so they lie along the board
                // instead of standing up. The nozzle starts at the deck's tail and ends 0.04
                // behind it.
                p.push_back({MeshBuilder::Capsule(0.09f, 0.6f, 10, 3), At({x, -0.12f, tailZ + 0.3f}, {90, 0, 0}), l.stripe});
                p.push_back({MeshBuilder::Cylinder(0.07f, 0.04f, 10), At({x, -0.12f, tailZ - 0.02f}, {90, 0, 0}), l.glow});
            }
            break;
        // Plain shapes are listed by name rather than under a default, so a compiler that checks
        // switches can point out a new shape not handled here.
        case Shape::Classic:
        case Shape::Arrow:
        case Shape::Twin: break;
    }
}

std::vector<Part> Deck(const BoardLook& l) {
    const float width = Width(l.shape);
    const float length = Length(l.shape);
    std::vector<Part> p;
    if (l.shape != Shape::Disc) {
        p.push_back({MeshBuilder::RoundedBox({width, 0.08f, length}, 0.04f), At({0, -0.04f, 0}), l.deck});
        // Rounded nose and tail from squashed cylinders.
        const auto cap = MeshBuilder::Cylinder(width * 0.5f, 0.08f, 14);
        const float noseZ = length * 0.5f;
        const bool pointed = l.shape == Shape::Arrow || l.shape == Shape::Wing || l.shape == Shape::Jet;
        p.push_back({cap, At({0, -0.04f, noseZ}, {0, 0, 0}, {1, 1, pointed ? 1.8f : 0.7f}), l.deck});
        // The swallow shape gets no tail cap, because a cap would fill the notch between its
        // prongs.
        if (l.shape != Shape::Swallow)
            p.push_back({cap, At({0, -0.04f, -noseZ}, {0, 0, 0}, {1, 1, l.shape == Shape::Twin ? 0.7f : 0.5f}), l.deck});
        // The stripe is slightly thicker than the deck and set higher, so its top is 0.0075 above
        // the deck and stays visible.
        p.push_back({MeshBuilder::Box({width * 0.25f, 0.085f, length * 0.95f}), At({0, -0.035f, 0}), l.stripe});
    }
    AddShapeParts(l, length, p);
    // Hover pads under the deck.
    for (float z : {-0.45f, 0.45f})
        p.push_back({MeshBuilder::Cylinder(0.13f, 0.06f, 12), At({0, -0.11f, z * length / 1.6f}), Rgba(60, 62, 70)});
    return p;
}

}  // namespace

std::shared_ptr<Mesh> BoardModel::DeckMesh(const BoardLook& l, const Matrix4& placed) {
    std::vector<Part> parts = Deck(l);
    // `placed` is multiplied from the left, so each part first takes its place on the board and
    // then the board as a whole is moved. The reverse order would shift every part within its own
    // axes.
    for (Part& part : parts) part.transform = placed * part.transform;
    return MeshBuilder::Merge(parts);
}

GameObject* BoardModel::Build(const BoardLook& l, Transform* parent) {
    GameObject* board = GameObject::Create("Board", parent);
    board->SetLayer(Layers::Hero);
    // One white material covers the merged mesh, so the deck, stripe and pad colours have to come
    // from the parts and are not tinted.
    board->AddComponent<MeshRenderer>(DeckMesh(l), Material::Create(Color(1.0f)));
    GameObject* glow = GameObject::Create("Glow", board->transform());
    glow->SetLayer(Layers::Hero);
    glow->transform()->SetLocalPosition({0, -0.15f, 0});
    auto glowMaterial = Material::Create(l.glow);
    // Unlit and additive, the plane keeps the look's glow colour whatever the scene's light and
    // brightens what is behind it instead of covering it.
    glowMaterial->lit = false;
    glowMaterial->transparent = true;
    glowMaterial->additive = true;
    glow->AddComponent<MeshRenderer>(MeshBuilder::Plane(0.5f, 1.5f), glowMaterial);
    // Half a turn about x makes the plane face the ground, away from the deck. It measures 0.5 by
    // 1.5 for every shape.
    glow->transform()->SetLocalEulerAngles({180, 0, 0});
    return board;
}

}  // namespace kv
