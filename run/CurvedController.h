#pragma once
#include "platform/core/Component.h"

namespace kv {

struct WorldBendSettings;

// Sways the world's bend between the authored bounds during a run: each of the four values moves
// at a rate drawn from its range (times the run speed) until it meets a bound, then draws again.
class CurvedController final : public Component {
    KV_COMPONENT(CurvedController)
public:
    float maxXBend = 0.0f, minXBend = 0.0f, maxXBias = 0.0f, minXBias = 0.0f;
    float maxYBend = 0.0f, minYBend = 0.0f, maxYBias = 0.0f, minYBias = 0.0f;
    Vector2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f}, speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0.0f, valueYBend = 0.0f, valueXBias = 0.0f, valueYBias = 0.0f;
    WorldBendSettings* myCurved = nullptr;  // the renderer's bend values

    void Awake() override;
    void FixedUpdate() override;

private:
    static void Drive(float* value, float low, float high, const Vector2& speed, bool* running, float* rate);
};

}  // namespace kv
