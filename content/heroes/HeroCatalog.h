#pragma once
#include <vector>

#include "meta/ChangeMeshHoverboard.h"
#include "platform/core/Math.h"

namespace kv {

// The hero and hoverboard templates, built once into a root that survives scene loads and
// handed to Modules::listHeroUse and Modules::listSkisUse in the order the pages show them.
class HeroCatalog {
public:
    static void Register();
    // Every board's body, placed by `placed`, for a model that stands for the board in use.
    static std::vector<SetupMeshHoverboard> BoardSkins(const Matrix4& placed);
};

}  // namespace kv
