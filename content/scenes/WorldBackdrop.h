#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Material;

// The world around the track, on the main camera: a wide ground under everything that the track's
// decoration does not cover (it scrolls with the track and fades into the horizon), and each
// track scene's own light: the sky, haze and sun blend to the scene the stream is in. High in a
// balloon flight the ground gives way to the land far below that the sky paints.
class WorldBackdrop final : public Component {
    KV_COMPONENT(WorldBackdrop)
public:
    static constexpr float kGroundY = -1.5f;
    float blendSeconds = 1.5f;   // how long a change of scene's light takes
    float highAbove = 35.0f;     // camera heights above this show the land in the sky instead

    // The palette shown now, by track scene index (0 city, 1 tunnel and suburb, 2 station, 3 bonus).
    static int PaletteCount();
    int shownScene() const { return target_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Apply(float t);
    void FollowCamera();
    Ref<GameObject> ground_;
    std::shared_ptr<Material> groundMaterial_;
    Ref<GameObject> trackedSegment_;
    float trackedZ_ = 0.0f;
    int from_ = 0, target_ = 0;
    float blend_ = 1.0f;
};

}  // namespace kv
