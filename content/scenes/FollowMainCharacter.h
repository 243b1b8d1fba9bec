#pragma once
#include "platform/core/Component.h"

namespace kv {

// Keeps the hero's own effects (speed lines, the board's burst) at the hero, whichever hero the
// menu built and whichever lane it rides.
class FollowMainCharacter final : public Component {
    KV_COMPONENT(FollowMainCharacter)
public:
    void LateUpdate() override;
};

}  // namespace kv
