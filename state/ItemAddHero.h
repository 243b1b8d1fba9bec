#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

// Where a wearable model sits on one hero body.
struct SetupItemBody {
    std::string codeBody;     // the hero body it fits
    std::string nameBoneAdd;  // the hero's child object it attaches to
    Vector3 localPoint{0.0f};
    Vector3 localAngle{0.0f};  // degrees
    Vector3 localScale{1.0f};
};

// On an item model a hero can wear (a hoverboard, shoes, a jetpack): its fitting per hero body.
class ItemAddHero final : public Component {
    KV_COMPONENT(ItemAddHero)
public:
    std::vector<SetupItemBody> setupItem;
};

}  // namespace kv
