#include "meta/ButtonBuyItem.h"

#include "meta/BuyItemController.h"
#include "meta/DialogText.h"
#include "meta/ShopPrice.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kMessageSeconds = 1.0f;

void SaveCount(int codeItem) {
    switch (codeItem) {
        case BuyItemController::kHoverboard: Modules::SaveSkis(); break;
        case BuyItemController::kHeadStart: Modules::SaveHeadStart(); break;
        case BuyItemController::kScoreBooster: Modules::SaveScoreBooster(); break;
        default: break;
    }
}

}  // namespace

void ButtonBuyItem::Awake() {
    if (textNote) originColorNote = textNote->color;
}

void ButtonBuyItem::ButtonClick() {
    DialogText::SetValue(textNote, textNote ? textNote->text : "", DialogText::FontSet::B);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    const int price = ShopPrice::Read(textCost ? textCost->text : "");
    if (price < 0) {
        Debug::Log("Shop: the price of item " + std::to_string(codeItem) + " is not a number; nothing bought");
        return;
    }
    // The price check comes first: at the cap with too few coins the player hears about coins.
    if (Modules::totalCoin < price) return ShowMessage(AllLanguages::shopNotEnough);
    if (codeItem == BuyItemController::kMysteryBox)
        BuyMysteryBox(price);
    else
        BuyCounted(price);
}

void ButtonBuyItem::BuyCounted(int price) {
    int* count = BuyItemController::Count(codeItem);
    if (!count) return;
    if (*count >= BuyItemController::Cap(codeItem)) return ShowMessage(AllLanguages::shopMaxNumber);
    *count += 1;
    Modules::totalCoin -= price;
    {
        // Both values reach the file in one atomic replace: after a crash either both are kept or neither.
        PreferenceStore::Batch together;
        Modules::SaveCoin();
        SaveCount(codeItem);
    }
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    ReturnValueTotal();
}

// The box page books the price with the reward, in one save, so a crash before the reward is
// shown keeps the coins rather than losing both.
void ButtonBuyItem::BuyMysteryBox(int price) {
    Modules::totalCoin -= price;
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    Modules::nextPageOpenBox = "ShopItems";
    if (Modules::containOpenBox) Modules::containOpenBox->SetActive(true);
    if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
    NamedCall::OnChild(Modules::containOpenBox.get(), "MainCamera", "CallStart");
}

void ButtonBuyItem::ShowMessage(const std::vector<std::string>& table) {
    DialogText::Set(textNote, table, DialogText::FontSet::B);
    if (textNote) textNote->color = colorNotCoin;
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kMessageSeconds);
}

void ButtonBuyItem::ReturnValueTotal() {
    DialogText::SetValue(textNote, BuyItemController::CountLine(codeItem), DialogText::FontSet::B);
    if (textNote) textNote->color = originColorNote;
}

const MethodTable* ButtonBuyItem::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonBuyItem>()
                                     .Add("ButtonClick", &ButtonBuyItem::ButtonClick)
                                     .Add("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
    return &t;
}

}  // namespace kv
