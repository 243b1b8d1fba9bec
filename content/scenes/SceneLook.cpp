#include "content/scenes/SceneLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace kv {
namespace {

const Color kHorizon = Rgba(206, 230, 250);

// Smooth value noise that wraps every `period` cells, so the cloud band joins up around the sky.
float Noise(float x, float y, int period) {
    auto hash = [period](int i, int j) {
        uint32_t h = static_cast<uint32_t>(((i % period) + period) % period) * 374761393u +
                     static_cast<uint32_t>(j) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = hash(xi, yi) + (hash(xi + 1, yi) - hash(xi, yi)) * sx;
    const float bottom = hash(xi, yi + 1) + (hash(xi + 1, yi + 1) - hash(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

float CloudAlpha(int x, int y, int w, int h) {
    float n = 0.0f, amp = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        const int f = 8 << octave;
        n += amp * Noise(x * f / float(w), y * f / float(w) * 2.0f, f);
        amp *= 0.5f;
    }
    const float band = std::clamp(1.0f - std::abs(y / float(h) - 0.42f) / 0.09f, 0.0f, 1.0f);
    return std::clamp((n - 0.45f) * 3.0f, 0.0f, 1.0f) * band;
}

// White clouds in a band just above the horizon; the sky gradient shows through the rest.
std::shared_ptr<Texture> CloudTexture() {
    static std::shared_ptr<Texture> texture;
    if (texture) return texture;
    const int w = 512, h = 256;
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x) * 4 + 3] = static_cast<uint8_t>(CloudAlpha(x, y, w, h) * 235.0f);
    texture = Texture::Create(w, h, px.data());
    return texture;
}

}  // namespace

std::shared_ptr<Material> SceneLook::Apply() {
    RenderSettings::Reset();
    RenderSettings::sky.top = Rgba(74, 146, 240);
    RenderSettings::sky.horizon = kHorizon;
    RenderSettings::sky.bottom = Rgba(180, 205, 225);
    RenderSettings::sky.material = Material::Create(Color(1.0f));
    RenderSettings::sky.material->texture = CloudTexture();
    RenderSettings::fog.enabled = true;
    RenderSettings::fog.color = kHorizon;
    RenderSettings::fog.start = kFogStart;
    RenderSettings::fog.end = kFogEnd;
    return RenderSettings::sky.material;
}

GameObject* SceneLook::AddSun() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({48.0f, -38.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->color = Rgba(255, 246, 228);
    light->intensity = 0.85f;
    light->ambientSky = Rgba(150, 165, 196);
    light->ambientGround = Rgba(120, 108, 96);
    return sun;
}

}  // namespace kv
