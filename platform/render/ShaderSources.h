#pragma once
#include <string>
#include <vector>

namespace kv {

// The renderer's GLSL, written in the common subset of GLSL 3.30 core and GLSL ES 3.00 so a
// mobile build needs no rewrite: only the version line differs.
struct ShaderSource {
    const char* name;
    std::string vertex;    // without a version line
    std::string fragment;  // without a version line
};

// What a world shader is compiled with; each material uses the variant that fits it.
struct WorldFeature {
    static constexpr unsigned kTextured = 1;
    static constexpr unsigned kTintMask = 2;  // only with kTextured
    static constexpr unsigned kLit = 4;
};

class ShaderSources {
public:
    static constexpr unsigned kWorldVariants = 8;
    // The world shader with `features` (WorldFeature bits) compiled in.
    static const ShaderSource& World(unsigned features = WorldFeature::kTextured | WorldFeature::kLit);
    // Index of the variant that draws `features`: a tint mask without a texture is dropped.
    static unsigned WorldVariant(unsigned features);
    static const ShaderSource& Sky();
    static const ShaderSource& Particle();
    // One colour over the whole picture, blended by its alpha.
    static const ShaderSource& Flash();
    // Every distinct program: the world variants, then sky, particle and flash.
    static std::vector<const ShaderSource*> All();
    // `body` with the version line (and ES precision) of desktop GL 3.3 or GL ES 3.0 in front.
    static std::string WithVersion(const std::string& body, bool es);
};

}  // namespace kv
