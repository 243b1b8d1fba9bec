/*
 * Spins a model in physics steps while startStatus holds, and puts originAngle back when stopped.
 */
#include "run/RotateZModels.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kv {

void RotateZModels::StopRotate() {
    startStatus = false;
    transform()->SetLocalEulerAngles(originAngle);
}

void RotateZModels::FixedUpdate() {
    if (startStatus) transform()->Rotate({0.0f, 0.0f, speedRotate * Time::fixedDeltaTime});
}

}  // namespace kv
