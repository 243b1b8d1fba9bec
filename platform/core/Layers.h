#pragma once
#include <string_view>

namespace kv {

// Render and physics layers by name. A mask has bit (1 << layer) set for each layer it includes.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Terrain = 8;   // "MCG-Terrain"
    static constexpr int Barrier = 9;   // "MCG-Barrier"
    static constexpr int Hero = 10;     // "MCG-Hero"
    static constexpr int Night = 11;    // "MCG-Night"
    static constexpr int Count = 32;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static constexpr unsigned Mask(int layer) { return 1u << layer; }
    static constexpr unsigned Everything = 0xffffffffu;
};

}  // namespace kv
