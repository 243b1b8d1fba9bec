#pragma once
#include <string>

#include "platform/core/Component.h"
#include "state/RunHooks.h"

namespace kv {

// A run-start button that spends a head start ("headStart") or a score booster ("scoreBooster")
// from stock; it closes when the stock runs out.
class ButtonItemBuy final : public Component, public ItemBuyButtonHook {
    KV_COMPONENT(ButtonItemBuy)
public:
    std::string codeItem;

    void Awake() override;
    const std::string& CodeItem() const override { return codeItem; }
    void SetCodeItem(const std::string& code) { codeItem = code; }

    void ClickButton();
    // Lets the other item buttons drop into the place this one leaves.
    void AddForeDown();
    void RemoveGuide();

    const MethodTable* Methods() const override;

private:
    void UseHeadStart();
    void UseScoreBooster();
    // Spends one from `stock`, saves it and shows the rest; false when there is none.
    bool Spend(int* stock, void (*save)());
    void FinishGuide();
    void ApplyToHero(TypeItems heroItem);
};

}  // namespace kv
