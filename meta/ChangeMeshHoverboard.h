#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class Material;
class Mesh;

// One board's look for a board model that stands for the board in use.
struct SetupMeshHoverboard {
    std::string id;  // a board code
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

// On a child of a board model: whenever it becomes active, its parent takes the mesh and material
// of the board in use (Modules::codeSkisUse); a board it has no record for leaves the model as it is.
class ChangeMeshHoverboard final : public Component {
    KV_COMPONENT(ChangeMeshHoverboard)
public:
    std::vector<SetupMeshHoverboard> listHoverboard;

    void OnEnable() override;
};

}  // namespace kv
