#pragma once
#include "platform/core/Component.h"

namespace kv {

// A model that turns about its own z axis only while asked to, and returns to its resting angles
// when stopped (a board thumbnail in a menu list).
class RotateZModels final : public Component {
    KV_COMPONENT(RotateZModels)
public:
    float speedRotate = 100.0f;  // degrees per second
    bool startStatus = false;    // turning
    Vector3 originAngle{0.0f};   // the resting local angles, degrees

    void StartRotate() { startStatus = true; }
    void StopRotate();

    void FixedUpdate() override;
};

}  // namespace kv
