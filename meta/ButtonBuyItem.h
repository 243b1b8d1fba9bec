#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;

// The buy button of one single-use item in the shop. The price is the one its price label shows.
class ButtonBuyItem final : public Component {
    KV_COMPONENT(ButtonBuyItem)
public:
    int codeItem = 2;
    Ref<Text> textCost;
    Ref<Text> textNote;
    Ref<Text> textCoin;
    Color colorNotCoin = Rgba(255, 96, 96);
    Color originColorNote{1.0f};

    void Awake() override;
    void ButtonClick();
    void ReturnValueTotal();

    const MethodTable* Methods() const override;

private:
    void BuyCounted(int price);
    void BuyMysteryBox(int price);
    void ShowMessage(const std::vector<std::string>& table);
};

}  // namespace kv
