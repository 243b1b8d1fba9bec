#include "platform/render/ShaderSources.h"

namespace kv {
namespace {

// Shared by every world shader: the bend of the world and the fog, so all geometry agrees.
const char* const kBend = R"(
uniform vec3 uCameraPos;
uniform vec4 uBend;  // horizontal bend, vertical bend, horizontal bias, vertical bias
vec3 Bend(vec3 world) {
    float dz = world.z - uCameraPos.z;
    float dx = max(dz - uBend.z, 0.0);
    float dy = max(dz - uBend.w, 0.0);
    return world + vec3(uBend.x * dx * dx, uBend.y * dy * dy, 0.0) * 0.001;
}
)";

// Fog is worked out per vertex: it changes slowly over distance, and a software rasteriser pays
// for every instruction of a fragment shader once per pixel.
const char* const kFog = R"(
uniform vec4 uFog;  // start, end, height, height falloff
uniform float uFogOn;
float FogAmount(float distance, float height) {
    if (uFogOn < 0.5) return 0.0;
    float f = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    if (uFog.w > 0.0) f *= clamp(1.0 - (height - uFog.z) / uFog.w, 0.0, 1.0);
    return f;
}
)";

// Light stays per pixel: the vertex stage runs on the software rasteriser's one submitting thread,
// the pixel stage on all its workers, and that thread is what limits the frame rate.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale, offset
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vec3 world = (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)).xyz;
    vec3 bent = Bend(world);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor * aTint;
    vFog = FogAmount(length(bent - uCameraPos), world.y);
    gl_Position = uViewProj * vec4(bent, 1.0);
}
)";

// With TINT_MASK the texture's alpha says where the colour tints it: a = 1 takes the colour (a
// livery, a brick), a = 0 keeps the texture's own (glass, mortar, white stripes). Texturing and
// light are compiled in or out per material kind (WorldFeature): the software rasteriser runs
// both sides of a branch on a uniform for every pixel, so a texture lookup behind `if` costs
// untextured surfaces as much as textured ones.
const char* const kWorldFragment = R"(
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef LIT
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#endif
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vFog;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
#ifdef TINT_MASK
    base.rgb = t.rgb * mix(vec3(1.0), base.rgb, t.a);
#else
    base *= t;
#endif
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    // Half-Lambert keeps the shaded side readable, as small screens need.
    float wrap = max(dot(n, uLightDir) * 0.8 + 0.2, 0.0);
    rgb *= mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * wrap;
#endif
    rgb += uEmission;
    fragColor = vec4(mix(rgb, uFogColor, vFog), base.a);
}
)";

const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uTint;
uniform sampler2D uTexture;
uniform float uUseTexture;
uniform float uRotation;  // radians
in vec3 vDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uBottom, pow(-d.y, 0.5));
    if (uUseTexture > 0.5) {
        float u = fract((atan(d.x, d.z) + uRotation) / 6.2831853);
        float v = 0.5 - asin(clamp(d.y, -1.0, 1.0)) / 3.1415927;
        vec4 t = texture(uTexture, vec2(u, v)) * uTint;
        c = mix(c, t.rgb, t.a);
    }
    fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vec3 centre = Bend(aCenter);
    vec3 world = centre + uCameraRight * aCorner.x + uCameraUp * aCorner.y;
    vUv = aUv;
    vColor = aColor;
    vFog = FogAmount(length(centre - uCameraPos), aCenter.y);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vFog;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor * uColor;
    fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

const char* const kFlashVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kFlashFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

const char* const kWorldNames[] = {"world", "world textured", "world (tint mask without texture)", "world tint mask",
                                   "world lit", "world lit textured", "world lit (tint mask without texture)",
                                   "world lit tint mask"};

ShaderSource Make(const char* name, const std::string& vertexHead, const char* vertex, const char* fragmentHead,
                  const char* fragment) {
    return {name, vertexHead + vertex, std::string(fragmentHead) + fragment};
}

}  // namespace

const ShaderSource& ShaderSources::World(unsigned features) {
    static const auto variants = [] {
        std::vector<ShaderSource> v;
        for (unsigned f = 0; f < kWorldVariants; ++f) {
            std::string defines;
            if (f & WorldFeature::kTextured) defines += "#define TEXTURED\n";
            if (f & WorldFeature::kTintMask) defines += "#define TINT_MASK\n";
            if (f & WorldFeature::kLit) defines += "#define LIT\n";
            v.push_back(Make(kWorldNames[f], defines + kBend + kFog, kWorldVertex, defines.c_str(), kWorldFragment));
        }
        return v;
    }();
    return variants[WorldVariant(features)];
}

unsigned ShaderSources::WorldVariant(unsigned features) {
    if (!(features & WorldFeature::kTextured)) features &= ~WorldFeature::kTintMask;  // a mask needs a texture
    return features & (kWorldVariants - 1);
}

std::vector<const ShaderSource*> ShaderSources::All() {
    std::vector<const ShaderSource*> all;
    for (unsigned f = 0; f < kWorldVariants; ++f)
        if (WorldVariant(f) == f) all.push_back(&World(f));
    for (const ShaderSource* s : {&Sky(), &Particle(), &Flash()}) all.push_back(s);
    return all;
}

const ShaderSource& ShaderSources::Sky() {
    static const ShaderSource s = Make("sky", "", kSkyVertex, "", kSkyFragment);
    return s;
}

const ShaderSource& ShaderSources::Particle() {
    static const ShaderSource s = Make("particle", std::string(kBend) + kFog, kParticleVertex, "", kParticleFragment);
    return s;
}

const ShaderSource& ShaderSources::Flash() {
    static const ShaderSource s = Make("flash", "", kFlashVertex, "", kFlashFragment);
    return s;
}

std::string ShaderSources::WithVersion(const std::string& body, bool es) {
    if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + body;
    return "#version 330 core\n" + body;
}

}  // namespace kv
