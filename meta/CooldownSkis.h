#pragma once
#include "meta/CooldownBox.h"

namespace kv {

// The free hoverboards box of the menu.
class CooldownSkis final : public CooldownBox {
    KV_COMPONENT(CooldownSkis)
protected:
    const char* DateKey() const override { return "GetSkis"; }
    const char* RewardTag() const override { return "Skis"; }
    const std::vector<std::string>& TitleTable() const override;
    const std::vector<std::string>& InfoTable() const override;
    int Stock() const override;
};

}  // namespace kv
