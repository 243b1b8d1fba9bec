#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshBuilder.h"

namespace kv {

class GameObject;
class Material;
class Transform;

// Small helpers the item, pickup and effect builders share: placements, one merged mesh per
// object, glowing parts and particle emitters.
class ItemParts {
public:
    using Part = MeshBuilder::Part;

    static Matrix4 At(const Vector3& p, const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f));
    // An object holding one mesh merged from `parts`; tinted parts share one white material.
    static GameObject* Model(const std::string& name, Transform* parent, const std::vector<Part>& parts,
                             int layer = 0);
    // Unlit additive parts, for flames, pads and halos.
    static GameObject* Glow(const std::string& name, Transform* parent, const std::vector<Part>& parts,
                            const Color& color);
    static std::shared_ptr<Material> White();
};

}  // namespace kv
