#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace kv {

// Linear fog by distance from the camera. With heightFalloff above 0 the fog thins out above
// `height` and is gone at height + heightFalloff, so a raised camera sees further.
struct FogSettings {
    bool enabled = false;
    Color color{0.8f, 0.9f, 1.0f, 1.0f};
    float start = 70.0f;
    float end = 130.0f;
    float height = 0.0f;
    float heightFalloff = 0.0f;
};

// The world curves away from the camera: each vertex moves sideways (horizontal) and up or down
// (vertical) by bend x d^2 / 1000, where d is its distance ahead of the camera along z less the
// bias, and nothing moves within the bias.
struct WorldBendSettings {
    bool enabled = true;
    float horizontalBend = 0.0f;
    float verticalBend = 0.0f;
    float horizontalBias = 0.0f;
    float verticalBias = 0.0f;
};

// A vertical gradient behind everything, with the material's texture (its alpha blends it over
// the gradient, mapped around the horizon and turned by material->rotation) on top.
struct SkySettings {
    Color top{0.25f, 0.55f, 0.95f, 1.0f};
    Color horizon{0.75f, 0.88f, 1.0f, 1.0f};
    Color bottom{0.55f, 0.7f, 0.85f, 1.0f};
    std::shared_ptr<Material> material;
};

// Scene-wide look, set by the scene and its controllers.
struct RenderSettings {
    static inline FogSettings fog;
    static inline WorldBendSettings bend;
    static inline SkySettings sky;
    // Washed over the whole picture after the world, by its alpha (the white of a crash); the
    // pass is skipped while the alpha is 0.
    static inline Color flash{0.0f};

    // Where the bend moves a world point, seen from a camera at `camera`.
    static Vector3 Bend(const Vector3& world, const Vector3& camera);
    static void Reset() {
        fog = {};
        bend = {};
        sky = {};
        flash = Color(0.0f);
    }
};

}  // namespace kv
