/*
 * Turns lists of placed, coloured primitives into scene objects with one merged mesh each. Model
 * draws with the shared white material, while Glow makes a new material per call.
 */
#include "content/items/ItemParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace kv {

// Reads right to left: the part is scaled, then turned, then moved, so the scale leaves the offset
// p unchanged.
Matrix4 ItemParts::At(const Vector3& p, const Vector3& euler, const Vector3& scale) {
    return glm::scale(glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(EulerToQuaternion(euler)), scale);
}

std::shared_ptr<Material> ItemParts::White() {
    static const auto material = Material::Create(Color(1.0f));
    return material;
}

GameObject* ItemParts::Model(const std::string& name, Transform* parent, const std::vector<Part>& parts, int layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    // An empty list leaves a named object without a renderer.
    if (!parts.empty()) go->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), White());
    return go;
}

GameObject* ItemParts::Glow(const std::string& name, Transform* parent, const std::vector<Part>& parts,
                            const Color& color) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(parent ? parent->gameObject()->layer() : 0);
    // The glow colour lives in the material, so sharing one between calls would give every glow
    // the same colour.
    auto material = Material::Create(color);
    material->lit = false;
    material->transparent = true;
    material->additive = true;
    go->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), material);
    return go;
}

}  // namespace kv
