#pragma once
#include "platform/core/Component.h"

namespace kv {

// Sways the world's horizontal bend slowly from side to side and turns the sky, the way a run
// looks while it is live.
class WorldSway final : public Component {
    KV_COMPONENT(WorldSway)
public:
    float horizontalAmplitude = 1.2f;
    float verticalBend = -1.6f;
    float period = 14.0f;          // seconds per full sway
    float skyDegreesPerSecond = 2.0f;
    void Update() override;
};

}  // namespace kv
