#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kv {

// The ordered segment codes of one track scene.
struct ListCodeTerrain {
    ListCodeTerrain() = default;
    explicit ListCodeTerrain(std::vector<std::string> list) : listTerrain(std::move(list)) {}
    std::vector<std::string> listTerrain;
};

}  // namespace kv
