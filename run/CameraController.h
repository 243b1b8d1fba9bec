#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "run/CameraCommands.h"

namespace kv {

// On the main camera: the menu framing is animated; once the move behind the hero has played
// ("CameraMenuRun") the camera trails the hero with a critically damped follow.
class CameraController final : public Component, public CameraCommands {
    KV_COMPONENT(CameraController)
public:
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    Vector3 originDeltaPoint{0.0f};
    Vector3 originPoint{0.0f};
    Vector3 originAngle{0.0f};
    Vector3 deltaPoint{0.0f};
    Vector3 deltaAngle{0.0f};
    bool mesStartFollow = false;
    Vector3 velocityPoint{0.0f}, velocityRotate{0.0f};
    Ref<GameObject> objectFollow;
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;
    bool allowFollow = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void CallStart() override;
    void SetPointAngle(const Vector3& newPoint, const Vector3& newAngle, float timeStay, float newTimeFollow);
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const Vector3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(GameObject* newObject) { objectFollow = newObject; }
    void StartAllowFollow();
    void CheckDoneAnimation();

    // A critically damped spring towards `target`, per component.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3* velocity, float smoothTime,
                              float deltaTime);

    const MethodTable* Methods() const override;

private:
    float CompensatedHeight(const Vector3& hero) const;
    bool HeightCompensationApplies() const;
    void SetMenuAnimationEnabled(bool enabled);

    float pendingTimeFollow_ = 0.25f;
};

}  // namespace kv
