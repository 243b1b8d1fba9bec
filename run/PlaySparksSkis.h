#pragma once
#include "platform/core/Component.h"

namespace kv {

// On a hoverboard model: the sparks at its left and right edge while it rides along a wall.
class PlaySparksSkis final : public Component {
    KV_COMPONENT(PlaySparksSkis)
public:
    Ref<GameObject> parLeft, parRight;

    void PlayParticle(bool leftSide);
};

}  // namespace kv
