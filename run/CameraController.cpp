/*
 * Moves the main camera from its menu animation to a smoothed follow of the hero. CallStart resets
 * the pose and restarts a poll that waits for the animation to rest; CheckDoneAnimation then
 * disables the animator and sets mesStartFollow, which lets LateUpdate steer. SetPointAngle
 * interrupts the follow with a fixed view and a delayed call resumes it. Position and angle each
 * keep a velocity between frames, which SmoothDamp reads and updates.
 */
#include "run/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "run/CameraMenuAnimator.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace kv {

void CameraController::Awake() {
    allowFollow = true;
    // Remembers the configured time, because StartAllowFollow replaces timeFollow and
    // ResetTimeFollow needs the original.
    originTimeFollow = timeFollow;
}

void CameraController::OnEnable() { InvokeRepeating("CheckDoneAnimation", 0.0f, 0.1f); }

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
    // Also drops a pending StartAllowFollow, which would otherwise change timeFollow after the
    // reset, and the poll begun in OnEnable, so that only one runs.
    CancelInvoke();
    mesStartFollow = false;
    deltaPoint = Vector3(0.0f);
    deltaAngle = Vector3(0.0f);
    allowFollow = true;
    transform()->SetPosition(originPoint);
    transform()->SetEulerAngles(originAngle);
    ResetTimeFollow();
    SetMenuAnimationEnabled(true);
    InvokeRepeating("CheckDoneAnimation", 0.0f, 0.1f);
}

// The menu animation hands the camera over once it rests behind the hero.
void CameraController::CheckDoneAnimation() {
    const auto* animator = GetComponent<CameraMenuAnimator>();
    if (!animator || animator->stateName() != "CameraMenuRun") return;
    CancelInvoke("CheckDoneAnimation");
    objectFollow = Modules::mainCharacter;
    // The animator writes the transform as well, so it must stop before the follow starts.
    SetMenuAnimationEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    // Clears speed left from an earlier follow, which would push the camera off at the handover.
    velocityPoint = velocityRotate = Vector3(0.0f);
    mesStartFollow = true;
}

void CameraController::SetMenuAnimationEnabled(bool enabled) {
    if (auto* animator = GetComponent<CameraMenuAnimator>()) animator->SetEnabled(enabled);
}

// Jumps straight to the new view and holds it for timeStay, as LateUpdate does nothing while
// allowFollow is false. The new follow time takes effect only when the hold ends.
void CameraController::SetPointAngle(const Vector3& newPoint, const Vector3& newAngle, float timeStay,
                                     float newTimeFollow) {
    allowFollow = false;
    transform()->SetPosition(newPoint);
    transform()->SetEulerAngles(newAngle);
    pendingTimeFollow_ = newTimeFollow;
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::StartAllowFollow() {
    allowFollow = true;
    timeFollow = pendingTimeFollow_;
}

void CameraController::LateUpdate() {
    GameObject* target = objectFollow.get();
    if (!mesStartFollow || !target || !allowFollow) return;
    const float dt = Time::deltaTime;
    // SmoothDamp divides by the frame time, so a stopped clock must not reach it.
    if (dt <= 0.0f) return;
    const Vector3 hero = target->transform()->position();
    Vector3 offset = deltaPoint;
    if (HeightCompensationApplies()) offset.y = CompensatedHeight(hero);
    transform()->SetPosition(SmoothDamp(transform()->position(), hero + offset, &velocityPoint, timeFollow, dt));
    // Angles move as plain numbers so a turn never takes the long way through 360.
    Vector3 heroAngles = target->transform()->eulerAngles();
    Vector3 current = transform()->eulerAngles();
    // 350 becomes -10, so turning to 5 covers 15 degrees instead of 345.
    for (int i = 0; i < 3; ++i)
        if (current[i] > 180.0f) current[i] -= 360.0f;
    for (int i = 0; i < 3; ++i)
        if (heroAngles[i] > 180.0f) heroAngles[i] -= 360.0f;
    transform()->SetEulerAngles(SmoothDamp(current, heroAngles + deltaAngle, &velocityRotate, timeFollow, dt));
}

bool CameraController::HeightCompensationApplies() const {
    if (Modules::useJumper || Modules::useRocket || Modules::useCable) return false;
    if (Modules::statusGame == StatusGame::flyScene || Modules::allowUseHoverbike) return false;
    const auto* hero = objectFollow ? objectFollow->GetComponent<HeroController>() : nullptr;
    return !(hero && hero->hideMeshBonus);
}

// The camera rises less than the hero on jumps and climbs, and drops with it below the ground.
float CameraController::CompensatedHeight(const Vector3& hero) const {
    // With the defaults a hero at y 4 is 5 above ground -1, so the offset sinks by 5 / 2.5 = 2 and
    // the camera rises only 3. From y 14 up the full offset applies. Below -1 the lower ground of
    // -20.7 is the reference.
    const float ground = hero.y < heightBasic ? heightUnder : heightBasic;
    if (hero.y >= ground + heightMaxAllow) return deltaPoint.y;
    return deltaPoint.y - (hero.y - ground) / numConver;
}

Vector3 CameraController::SmoothDamp(const Vector3& current, const Vector3& target, Vector3* velocity,
                                     float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (*velocity + omega * change) * deltaTime;
    *velocity = (*velocity - omega * temp) * decay;
    Vector3 result = target + (change + temp) * decay;
    // Never overshoot the target.
    for (int i = 0; i < 3; ++i) {
        // True when the result has passed the target from the side it started on: from 0 towards
        // 10, a result of 10.2 is set to 10. The velocity then becomes 0, so the next frame does
        // not push past it again.
        if ((target[i] - current[i] > 0.0f) == (result[i] > target[i])) {
            result[i] = target[i];
            (*velocity)[i] = (result[i] - target[i]) / deltaTime;
        }
    }
    return result;
}

const MethodTable* CameraController::Methods() const {
    static const MethodTable t = MethodTable::Of<CameraController>()
                                     .Add("CallStart", &CameraController::CallStart)
                                     .Add("StartAllowFollow", &CameraController::StartAllowFollow)
                                     .Add("CheckDoneAnimation", &CameraController::CheckDoneAnimation)
                                     .Add("ResetTimeFollow", &CameraController::ResetTimeFollow)
                                     .Add("ResetDeltaPoint", &CameraController::ResetDeltaPoint);
    return &t;
}

}  // namespace kv
