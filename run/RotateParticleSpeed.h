#pragma once
#include "platform/core/Component.h"

namespace kv {

// Aims the speed-lines effect for the screen's shape: -120 degrees about y on the 3:5 reference
// screen, more on narrower and less on wider ones, within [-135, -110].
class RotateParticleSpeed final : public Component {
    KV_COMPONENT(RotateParticleSpeed)
public:
    float numChange = 15.0f;

    // The turn about y, degrees, for a screen of that size.
    float AngleFor(int screenWidth, int screenHeight) const;

    void Update() override;
};

}  // namespace kv
