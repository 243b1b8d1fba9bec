#pragma once
#include <memory>
#include <string>

#include "platform/render/Material.h"

namespace kv {

// The track's surfaces, painted in code at start-up: ballast, sleeper wood, brick facades with
// windows, concrete, train liveries with windows and doors, warning stripes, roofing, leaves and
// planks. Each comes as one shared material whose texture repeats in world units; the parts' own
// colours tint it (through the texture's alpha where a surface has untinted details).
class TrackTextures {
public:
    enum class Surface { plain, ballast, wood, facade, brick, concrete, livery, stripes, roof, leaves, planks };

    // How many world units one repeat of the surface's texture covers.
    static float Tile(Surface surface);
    // Liveries span their box's height once instead of repeating upwards.
    static bool FitsHeight(Surface surface);
    // Shared; plain is the untextured vertex-colour material.
    static std::shared_ptr<Material> MaterialFor(Surface surface);
    static std::shared_ptr<Texture> TextureFor(Surface surface);
    // "" is plain; false for an unknown name.
    static bool Parse(const std::string& name, Surface* surface);
};

}  // namespace kv
