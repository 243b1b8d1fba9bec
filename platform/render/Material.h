#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace kv {

// How a surface looks. Shared between renderers: changing one changes every object that uses it.
class Material {
public:
    static std::shared_ptr<Material> Create(const Color& color = Color(1.0f)) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }

    Color color{1.0f};
    std::shared_ptr<Texture> texture;  // multiplied with the colour
    Vector2 textureScale{1.0f};
    Vector2 textureOffset{0.0f};
    bool lit = true;           // lit by the light and ambient; unlit shows the colour as it is
    bool transparent = false;  // blended by alpha, drawn after opaque objects, far to near
    bool additive = false;     // transparent objects only: adds light (glows, sparkles)
    bool fog = true;
    // The texture's alpha masks the colour: 1 tints, 0 shows the texture as painted (windows on a
    // tinted livery, mortar between tinted bricks). The surface stays opaque.
    bool tintMask = false;
    // Opaque, but drawn after the rest of the opaque world: a far backdrop that most of the world
    // covers would otherwise be shaded under all of it.
    bool background = false;
    Color emission{0.0f};      // added after lighting, so a part can glow in the shade
    // Turn of the texture about the vertical axis in degrees (the sky's "_Rotation").
    float rotation = 0.0f;
};

}  // namespace kv
