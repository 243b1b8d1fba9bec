/*
 * Runs a reward box whose button opens once enough seconds have passed since a saved date. While
 * the box is open UpdateTime compares that date with the device clock every second and sets the
 * bar, the status line and allowClick together. Taking the offer saves a new date, shows the
 * advertisement and pays out in its callback. Derived boxes supply the date key, reward tag,
 * captions and stock.
 */
#include "meta/CooldownBox.h"

#include <string>

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "platform/ads/AdManager.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void CooldownBox::ShowMessageBox() {
    DialogText::Set(textTitle, TitleTable());
    DialogText::Set(textInfo, InfoTable(), DialogText::FontSet::B);
    // A first status taken from the bar as it was last drawn, until UpdateTime works out the real
    // one.
    const bool full = runProgress && runProgress->fillAmount >= 1.0f;
    DialogText::Set(textStatus, full ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    // Showing the box again without this would leave two repeating timers running.
    CancelInvoke("UpdateTime");
    InvokeRepeating("UpdateTime", 0.0f, 1.0f);
}

void CooldownBox::UpdateTime() {
    const long long elapsed = Device::Now().ToSeconds() - Modules::LoadOldDateTime(DateKey()).ToSeconds();
    if (elapsed < 0) {
        // The device clock went back: the cooldown starts again and the box closes. The stock is
        // kept: a time-zone change or a summer-time hour must not take keys the player paid for.
        Modules::SaveNewDateTime(DateKey());
        ShowProgress(0.0f);
        ShowStock();
        CancelInvoke("UpdateTime");
        DialogTriggers::Close(Box());
        return;
    }
    // With a cooldown of 15 s, 6 s elapsed gives 0.4; 20 s gives about 1.33, which ShowProgress
    // draws as a full bar. The casts keep the division from dropping the fraction.
    ShowProgress(static_cast<float>(elapsed) / static_cast<float>(secondsCooldown));
}

void CooldownBox::ShowProgress(float progress) {
    allowClick = progress >= 1.0f;
    DialogText::Set(textStatus, allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    if (runProgress) runProgress->fillAmount = allowClick ? 1.0f : progress;
}

void CooldownBox::ButtonCloseClick() {
    DialogTriggers::ButtonSound();
    CancelInvoke("UpdateTime");
    DialogTriggers::Close(Box());
}

void CooldownBox::ButtonViewAdsClick() {
    DialogTriggers::ButtonSound();
    // Without an advertisement to show, the offer stands and the cooldown is kept.
    if (!allowClick || !AdManager::IsRewardedAvailable()) return;
    // The cooldown starts when the offer is taken, before the outcome is known, so an
    // advertisement that earns nothing uses it up as well.
    Modules::SaveNewDateTime(DateKey());
    // RewardKeysSkis takes no argument, so the kind of reward is noted here before the callback
    // can run.
    Modules::itemBonusViewAds = RewardTag();
    // Run at once rather than at the next tick: the fresh date clears allowClick, so a quick
    // second press is turned away.
    UpdateTime();
    // The callback may come after the box is gone, so it holds a Ref and tests it before use.
    Ref<CooldownBox> self = this;
    AdManager::ShowRewarded([self](bool earned) {
        if (self) self->CallReward(earned);
    });
}

void CooldownBox::CallReward(bool obj) {
    if (!obj) return;
    Modules::RewardKeysSkis();
    ShowStock();
}

void CooldownBox::GiveReward() { CallReward(true); }

void CooldownBox::ShowStock() {
    if (textNumMenu) textNumMenu->text = std::to_string(Stock());
}

// Without a separate box object, the component's own object is the one to close.
GameObject* CooldownBox::Box() const { return messageBox ? messageBox.get() : gameObject(); }

const MethodTable* CooldownBox::Methods() const {
    static const MethodTable t = MethodTable::Of<CooldownBox>()
                                     .Add("ShowMessageBox", &CooldownBox::ShowMessageBox)
                                     .Add("UpdateTime", &CooldownBox::UpdateTime)
                                     .Add("ButtonCloseClick", &CooldownBox::ButtonCloseClick)
                                     .Add("ButtonViewAdsClick", &CooldownBox::ButtonViewAdsClick)
                                     .Add("CallReward", &CooldownBox::CallReward)
                                     .Add("GiveReward", &CooldownBox::GiveReward);
    return &t;
}

}  // namespace kv
