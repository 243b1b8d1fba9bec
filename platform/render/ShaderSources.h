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

class ShaderSources {
public:
    static const ShaderSource& World();
    static const ShaderSource& Sky();
    static const ShaderSource& Particle();
    // One colour over the whole picture, blended by its alpha.
    static const ShaderSource& Flash();
    static std::vector<const ShaderSource*> All() { return {&World(), &Sky(), &Particle(), &Flash()}; }
    // `body` with the version line (and ES precision) of desktop GL 3.3 or GL ES 3.0 in front.
    static std::string WithVersion(const std::string& body, bool es);
};

}  // namespace kv
