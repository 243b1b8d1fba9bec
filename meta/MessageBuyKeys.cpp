/*
 * Handles the box that follows a failed continue. StartShowMessage puts the price and the key
 * total on the main page's labels; applying tries the continue again and ends the run if that
 * fails, while cancelling ends it directly. An earned reward adds to the stock and refreshes the
 * numbers, leaving the choice open.
 */
#include "meta/MessageBuyKeys.h"

#include <string>

#include "meta/DialogTriggers.h"
#include "meta/MainPage.h"
#include "meta/RunEnding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace kv {

void MessageBuyKeys::StartShowMessage() {
    PageMainGame* page = MainPage::Find();
    if (!page) return;
    page->UpdateNeedKeys(Modules::ContinuePrice());
    if (page->textTotalKeySave) page->textTotalKeySave->text = std::to_string(Modules::totalKey);
}

void MessageBuyKeys::ButtonApply() {
    // Success must return before RunEnding::Finish, or the run just continued would be ended.
    if (Modules::HandleReborn()) {
        gameObject()->SetActive(false);
        return;
    }
    RunEnding::Finish();
    DialogTriggers::ButtonSound();
    gameObject()->SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
    RunEnding::Finish();
    gameObject()->SetActive(false);
    DialogTriggers::ButtonSound();
}

void MessageBuyKeys::ButtonViewAdsClick() {
    DialogTriggers::ButtonSound();
    Modules::itemBonusViewAds = "Key";
}

void MessageBuyKeys::CallReward(bool earned) {
    // An advertisement that earned nothing leaves the stock and the shown numbers as they are.
    if (!earned) return;
    Modules::RewardKeysSkis();
    // This follows the booking of the reward, so the label is written from the updated total.
    StartShowMessage();
}

const MethodTable* MessageBuyKeys::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageBuyKeys>()
                                     .Add("StartShowMessage", &MessageBuyKeys::StartShowMessage)
                                     .Add("ButtonApply", &MessageBuyKeys::ButtonApply)
                                     .Add("ButtonCancel", &MessageBuyKeys::ButtonCancel)
                                     .Add("ButtonViewAdsClick", &MessageBuyKeys::ButtonViewAdsClick)
                                     .Add("CallReward", &MessageBuyKeys::CallReward);
    return &t;
}

}  // namespace kv
