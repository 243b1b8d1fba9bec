/*
 * Drives the camera's local pose through three named states, which the camera controller reads to
 * know when it may take over. SetTrigger changes the state and LateUpdate poses the camera while
 * it holds or swings.
 */
#include "run/CameraMenuAnimator.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kv {

void CameraMenuAnimator::SetTrigger(std::string trigger) {
    // A reset works from any state, but play counts only from the menu, so a second press cannot
    // restart the swing.
    if (trigger == "TriReset") {
        stateName_ = "CameraMenu";
        Pose(0.0f);
    } else if (trigger == "TriPlay" && stateName_ == "CameraMenu") {
        stateName_ = "CameraMenuMove";
        elapsed_ = 0.0f;
    }
}

void CameraMenuAnimator::LateUpdate() {
    if (stateName_ == "CameraMenu") {
        Pose(0.0f);
    } else if (stateName_ == "CameraMenuMove") {
        elapsed_ += Time::deltaTime;
        // A moveTime of zero or less finishes the swing in its first frame.
        const float t = moveTime > 0.0f ? Mathf::Clamp01(elapsed_ / moveTime) : 1.0f;
        Pose(Mathf::SmoothStep(0.0f, 1.0f, t));
        // In this state no pose is written any more.
        if (t >= 1.0f) stateName_ = "CameraMenuRun";
    }
}

// Position along a straight line, turn the short way round (menu faces the hero, run trails it).
void CameraMenuAnimator::Pose(float t) {
    transform()->SetLocalPosition(glm::mix(menuPoint, runPoint, t));
    const Quaternion from = EulerToQuaternion(menuAngle);
    const Quaternion to = EulerToQuaternion(runAngle);
    transform()->SetLocalRotation(glm::slerp(from, to, t));
}

const MethodTable* CameraMenuAnimator::Methods() const {
    static const MethodTable t = MethodTable::Of<CameraMenuAnimator>().Add("SetTrigger", &CameraMenuAnimator::SetTrigger);
    return &t;
}

}  // namespace kv
