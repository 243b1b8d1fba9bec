#pragma once
#include <memory>

namespace kv {

class GameObject;
class Material;

// The sunny look every scene shares: sky with drifting clouds, distance fog, an unbent world,
// and a warm sun with sky and ground ambient.
class SceneLook {
public:
    static constexpr float kFogStart = 45.0f;
    static constexpr float kFogEnd = 140.0f;

    // Sets the scene-wide sky, fog and bend; returns the sky material the sky turner drives.
    static std::shared_ptr<Material> Apply();
    static GameObject* AddSun();
};

}  // namespace kv
