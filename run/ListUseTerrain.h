#pragma once
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace kv {

class GameObject;

// The pooled segment clones of one track scene, in the order of its codes.
struct ListUseTerrain {
    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<Ref<GameObject>> list) : listTerrain(std::move(list)) {}
    std::vector<Ref<GameObject>> listTerrain;
};

}  // namespace kv
