#pragma once
#include "platform/core/Component.h"

namespace kv {

// Clips everything under this object to its rect, for drawing and for presses (scroll viewports).
class RectMask final : public Component {
    KV_COMPONENT(RectMask)
};

}  // namespace kv
