#pragma once
#include "platform/core/Component.h"

namespace kv {

// One reward slot of the mystery box: which reward and the range of its amount.
class ItemBonusInformation final : public Component {
    KV_COMPONENT(ItemBonusInformation)
public:
    int codeItem = 0;
    int indexInfo = 0;
    Vector2 valueItem{0.0f, 0.0f};
};

}  // namespace kv
