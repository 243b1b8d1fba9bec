#include "run/RotateParticleSpeed.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Transform.h"

namespace kv {

// The exact aspect ratio, not its whole part: the formula is tuned so that the 3:5 reference
// screen gives -120, and a whole part would pin every portrait screen at -135.
float RotateParticleSpeed::AngleFor(int screenWidth, int screenHeight) const {
    const float ratio = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 0.0f;
    const float angle = -120.0f - numChange + numChange * ratio * 5.0f / 3.0f;
    return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    transform()->SetLocalEulerAngles({0.0f, AngleFor(Device::ScreenWidth(), Device::ScreenHeight()), 0.0f});
}

}  // namespace kv
