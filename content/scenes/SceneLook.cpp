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

uint32_t CellHash(int i, int j) {
    uint32_t h = static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The land seen from high up, as the sky shows it below the horizon: a patchwork of fields with
// hedges between them, projected onto the sky as a flat ground seen from a height would be. It
// fades into the horizon haze, so from the track (where the world covers it) it is never seen.
void PaintGround(uint8_t* p, int x, int y, int w, int h) {
    static const Color kFields[] = {Rgba(112, 160, 72), Rgba(142, 178, 84), Rgba(92, 138, 66),
                                    Rgba(196, 182, 104), Rgba(150, 122, 82), Rgba(124, 168, 96)};
    const float azimuth = (x + 0.5f) / w * 6.2831853f;
    const float depression = ((y + 0.5f) / h - 0.5f) * 3.1415927f;  // 0 at the horizon, pi/2 straight down
    const float reach = 1.0f / std::tan(std::max(depression, 0.01f));
    const float gx = reach * std::sin(azimuth) / 0.18f, gz = reach * std::cos(azimuth) / 0.18f;
    const int ci = static_cast<int>(std::floor(gx)), cj = static_cast<int>(std::floor(gz));
    const float fx = gx - static_cast<float>(ci), fz = gz - static_cast<float>(cj);
    const uint32_t cell = CellHash(ci, cj);
    Color c = kFields[cell % 6];
    const float hedge = std::min(std::min(fx, 1.0f - fx), std::min(fz, 1.0f - fz));
    if (hedge < 0.05f) c = Rgba(70, 96, 52);
    if ((cell >> 8) % 11 == 0) c = Rgba(176, 170, 160);  // a village's roofs and yards
    const float haze = std::clamp(depression / 0.35f, 0.0f, 1.0f);
    p[0] = static_cast<uint8_t>(c.r * 255.0f);
    p[1] = static_cast<uint8_t>(c.g * 255.0f);
    p[2] = static_cast<uint8_t>(c.b * 255.0f);
    p[3] = static_cast<uint8_t>(haze * haze * 255.0f);
}

// White clouds in a band just above the horizon, the land far below it; the sky gradient shows
// through the rest.
std::shared_ptr<Texture> CloudTexture() {
    static std::shared_ptr<Texture> texture;
    if (texture) return texture;
    const int w = 512, h = 256;
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
            if (y >= h / 2)
                PaintGround(p, x, y, w, h);
            else
                p[3] = static_cast<uint8_t>(CloudAlpha(x, y, w, h) * 235.0f);
        }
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
