#pragma once
#include <string>

#include "platform/core/Component.h"

namespace kv {

// The main camera's menu animation: it holds the menu framing ("CameraMenu") until the page's
// "TriPlay", then swings the camera behind the hero ("CameraMenuMove") and rests in
// "CameraMenuRun", where the camera controller takes over. "TriReset" returns to the menu framing.
class CameraMenuAnimator final : public Component {
    KV_COMPONENT(CameraMenuAnimator)
public:
    Vector3 menuPoint{0.0f, 3.2f, 6.5f};
    Vector3 menuAngle{12.0f, 180.0f, 0.0f};
    Vector3 runPoint{0.0f, 6.0f, -9.0f};
    Vector3 runAngle{18.0f, 0.0f, 0.0f};
    float moveTime = 1.0f;

    void LateUpdate() override;
    void SetTrigger(std::string trigger);
    const std::string& stateName() const { return stateName_; }

    const MethodTable* Methods() const override;

private:
    void Pose(float t);

    std::string stateName_ = "CameraMenu";
    float elapsed_ = 0.0f;
};

}  // namespace kv
