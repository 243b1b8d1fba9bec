/*
 * Sets the sky's angle straight from the clock each frame, unless reducedEffect is 2 or more.
 */
#include "run/RotateSkyBox.h"

#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "state/Modules.h"

namespace kv {

void RotateSkyBox::Update() {
    if (!myMatSky || Modules::reducedEffect >= 2) return;
    myMatSky->rotation = static_cast<float>(Time::time) * speed;
}

}  // namespace kv
