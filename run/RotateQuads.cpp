/*
 * Turns the object a little each physics step, scaled by the step's length.
 */
#include "run/RotateQuads.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kv {

void RotateQuads::FixedUpdate() { transform()->Rotate({0.0f, 0.0f, speedRotate * Time::fixedDeltaTime}); }

}  // namespace kv
