#pragma once
#include "platform/core/Component.h"

namespace kv {

// Colours the label on the same object from EndColor at its bottom (or left) edge to StartColor at
// its top (or right) edge. The label's own colour multiplies it, so a white label shows it exactly.
// Changing it redraws the label without rasterising the text again.
class Gradient final : public Component {
    KV_COMPONENT(Gradient)
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0.0f;  // shifts the blend towards EndColor
    Color StartColor{1.0f};
    Color EndColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The colour at a fraction of the way from the bottom (left) edge to the top (right) one.
    Color ColorAt(float fraction) const;
};

}  // namespace kv
