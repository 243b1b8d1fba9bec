#pragma once
#include "meta/CooldownBox.h"

namespace kv {

// The free keys box of the menu.
class CooldownKey final : public CooldownBox {
    KV_COMPONENT(CooldownKey)
protected:
    const char* DateKey() const override { return "GetKey"; }
    const char* RewardTag() const override { return "Key"; }
    const std::vector<std::string>& TitleTable() const override;
    const std::vector<std::string>& InfoTable() const override;
    int Stock() const override;
};

}  // namespace kv
