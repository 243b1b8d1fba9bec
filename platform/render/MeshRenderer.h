#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kv {

// Draws a mesh with a material at its object's transform. Renderers that share a mesh and an
// opaque material are drawn together in one instanced call. Without a GL context it only holds
// its data.
class MeshRenderer final : public Component {
    KV_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    static const std::vector<MeshRenderer*>& all() { return ComponentList<MeshRenderer>::items(); }
    void OnEnable() override { ComponentList<MeshRenderer>::Add(this); }
    void OnDisable() override { ComponentList<MeshRenderer>::Remove(this); }
    void OnDestroy() override { ComponentList<MeshRenderer>::Remove(this); }
    ListSlot listSlot;
};

}  // namespace kv
