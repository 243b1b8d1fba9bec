/*
 * Translates between layer names and numbers by scanning one constant table, so both directions
 * agree.
 */
#include "platform/core/Layers.h"

namespace kv {
namespace {
struct Named {
    int layer;
    std::string_view name;
};
// Names match exactly, case included. A number without an entry, such as 3, yields an empty name.
constexpr Named kLayers[] = {{Layers::Default, "Default"},     {1, "TransparentFX"},
                             {2, "Ignore Raycast"},             {4, "Water"},
                             {Layers::UI, "UI"},                {Layers::Terrain, "MCG-Terrain"},
                             {Layers::Barrier, "MCG-Barrier"}, {Layers::Hero, "MCG-Hero"},
                             {Layers::Night, "MCG-Night"}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const Named& n : kLayers)
        if (n.name == name) return n.layer;
    // Test for -1 before calling Mask, because a shift by a negative count is undefined.
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (const Named& n : kLayers)
        if (n.layer == layer) return n.name;
    return {};
}

}  // namespace kv
