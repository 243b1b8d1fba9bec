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

Matrix4 At(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f)) {
    return glm::scale(glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(EulerToQuaternion(euler)), scale);
}

std::vector<Part> Deck(const BoardLook& l) {
    const float width = l.shape == Shape::Wide ? 0.62f : 0.48f;
    const float length = l.shape == Shape::Twin ? 1.4f : 1.6f;
    std::vector<Part> p;
    p.push_back({MeshBuilder::RoundedBox({width, 0.08f, length}, 0.04f), At({0, -0.04f, 0}), l.deck});
    // Rounded nose and tail from squashed cylinders.
    const auto cap = MeshBuilder::Cylinder(width * 0.5f, 0.08f, 14);
    const float noseZ = length * 0.5f;
    const bool pointed = l.shape == Shape::Arrow;
    p.push_back({cap, At({0, -0.04f, noseZ}, {0, 0, 0}, {1, 1, pointed ? 1.8f : 0.7f}), l.deck});
    p.push_back({cap, At({0, -0.04f, -noseZ}, {0, 0, 0}, {1, 1, l.shape == Shape::Twin ? 0.7f : 0.5f}), l.deck});
    p.push_back({MeshBuilder::Box({width * 0.25f, 0.085f, length * 0.95f}), At({0, -0.035f, 0}), l.stripe});
    if (l.shape == Shape::Finned)
        for (float x : {-0.18f, 0.18f})
            p.push_back({MeshBuilder::Box({0.03f, 0.18f, 0.3f}), At({x, -0.14f, -0.6f}, {-15, 0, 0}), l.stripe});
    if (l.shape == Shape::Wide)
        for (float x : {-0.3f, 0.3f})
            p.push_back({MeshBuilder::Box({0.04f, 0.05f, length * 0.8f}), At({x, 0.0f, 0}), l.stripe});
    // Hover pads under the deck.
    for (float z : {-0.45f, 0.45f})
        p.push_back({MeshBuilder::Cylinder(0.13f, 0.06f, 12), At({0, -0.11f, z}), Rgba(60, 62, 70)});
    return p;
}

}  // namespace

GameObject* BoardModel::Build(const BoardLook& l, Transform* parent) {
    GameObject* board = GameObject::Create("Board", parent);
    board->SetLayer(Layers::Hero);
    board->AddComponent<MeshRenderer>(MeshBuilder::Merge(Deck(l)), Material::Create(Color(1.0f)));
    GameObject* glow = GameObject::Create("Glow", board->transform());
    glow->SetLayer(Layers::Hero);
    glow->transform()->SetLocalPosition({0, -0.15f, 0});
    auto glowMaterial = Material::Create(l.glow);
    glowMaterial->lit = false;
    glowMaterial->transparent = true;
    glowMaterial->additive = true;
    glow->AddComponent<MeshRenderer>(MeshBuilder::Plane(0.5f, 1.5f), glowMaterial);
    glow->transform()->SetLocalEulerAngles({180, 0, 0});
    return board;
}

}  // namespace kv
