/*
 * Sells one upgrade level per press and reports refusals in a note that replaces the progress box
 * for a moment. A press reads the price from the row's own label, checks it against the shared
 * coin total and the level cap in Modules, then raises the level, takes the coins and saves both
 * together. A refusal goes through ShowError, whose timer calls ReturnValueTotal by name to bring
 * the progress box back.
 */
#include "meta/ButtonUpgradesItem.h"

#include "meta/DialogText.h"
#include "meta/ShopPrice.h"
#include "meta/UpgradesController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {
constexpr float kUpgradeMessageSeconds = 1.0f;
}  // namespace

void ButtonUpgradesItem::Awake() {
    // Kept so that ReturnValueTotal can undo the error colour.
    if (textNote) originColorNote = textNote->color;
}

void ButtonUpgradesItem::ButtonClick() {
    DialogText::SetValue(textNote, textNote ? textNote->text : "", DialogText::FontSet::B);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    int* level = UpgradesController::Level(codeItem);
    const int price = ShopPrice::Read(textCost ? textCost->text : "");
    // Nothing has changed yet at this point. A price of 0 passes, since only a negative one counts
    // as unreadable.
    if (!level || price < 0) {
        Debug::Log("Shop: upgrade " + std::to_string(codeItem) + " has no readable price; nothing bought");
        return;
    }
    // Owning exactly the price is enough: 500 coins buy a level costing 500 and leave 0.
    if (Modules::totalCoin < price) return ShowError(DialogText::Localized(AllLanguages::shopNotEnough));
    if (*level >= Modules::maxLevelItem) return ShowError(DialogText::Localized(AllLanguages::shopMaxLevel));
    *level += 1;
    Modules::totalCoin -= price;
    {
        // Both values reach the file in one atomic replace: after a crash either both are kept or neither.
        PreferenceStore::Batch together;
        Modules::SaveCoin();
        UpgradesController::SaveLevel(codeItem);
    }
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    if (auto* row = gameObject()->GetComponentInParent<UpgradesController>()) row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
    if (progressBox) progressBox->SetActive(false);
    if (textNote) {
        textNote->gameObject()->SetActive(true);
        DialogText::SetValue(textNote, errorData, DialogText::FontSet::B);
        textNote->color = colorError;
    }
    // A repeated error restarts the wait: errors at 0 s and 0.6 s keep the note up until 1.6 s,
    // not 1.0 s.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kUpgradeMessageSeconds);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (progressBox) progressBox->SetActive(true);
    if (!textNote) return;
    textNote->text.clear();
    textNote->color = originColorNote;
    textNote->gameObject()->SetActive(false);
}

const MethodTable* ButtonUpgradesItem::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonUpgradesItem>()
                                     .Add("ButtonClick", &ButtonUpgradesItem::ButtonClick)
                                     .Add("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
    return &t;
}

}  // namespace kv
