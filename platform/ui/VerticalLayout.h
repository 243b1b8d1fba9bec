#pragma once
#include "platform/core/Component.h"

namespace kv {

// Stacks the active children top to bottom at their own heights, stretched to this rect's width,
// and sizes this rect to hold them (the content of a scroll view).
class VerticalLayout final : public Component {
    KV_COMPONENT(VerticalLayout)
public:
    float spacing = 8.0f;
    float padding = 8.0f;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace kv
