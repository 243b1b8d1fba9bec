/*
 * Offers a continue for keys while a ring empties. StartShowMessage sets up the countdown and
 * FixedUpdate advances it; mesShow marks the offer as open. The offer ends once, by the pay
 * button, a tap outside or the end of the countdown, and each of these clears mesShow so that the
 * others do nothing afterwards.
 */
#include "meta/MessageSaveMe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "meta/RunEnding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void MessageSaveMe::StartShowMessage() {
    Modules::SetStatusButShareVideo(butShareVideo.get());
    DialogText::Set(textSaveMe, AllLanguages::playSaveMe);
    DialogText::Set(textButUpVideo, AllLanguages::menuUpVideo);
    if (totalTextKey) totalTextKey->text = std::to_string(Modules::totalKey);
    if (textKey) textKey->text = std::to_string(Modules::ContinuePrice());
    if (iconCooldown) iconCooldown->fillAmount = 1.0f;
    // Seconds become whole physics steps, rounded up: 3 seconds at a step of 0.4 give 7.5, so 8
    // steps.
    totalTime = static_cast<int>(std::ceil(static_cast<float>(timeCooldown) / Time::fixedDeltaTime));
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime < totalTime) {
        tunTime += 1;
        const float left = 1.0f - static_cast<float>(tunTime) / static_cast<float>(std::max(1, totalTime));
        if (iconCooldown) iconCooldown->fillAmount = std::clamp(left, 0.0f, 1.0f);
        return;
    }
    // The ring reaches zero on the last counted step, and the run ends on the step after it.
    TimeUp();
}

void MessageSaveMe::ButtonSaveMeClick() {
    // In the step between an empty ring and TimeUp the button no longer counts.
    if (!mesShow || tunTime >= totalTime) return;
    DialogTriggers::ButtonSound();
    // If the continue fails, the run is not ended here; the box for missing keys takes over that
    // decision.
    if (!Modules::HandleReborn() && Modules::mesNotEnoughKey) {
        Modules::mesNotEnoughKey->SetActive(true);
        Modules::mesNotEnoughKey->SendMessage("StartShowMessage");
    }
    DialogTriggers::Close(gameObject());
    tunTime = 0;
    // This stops the countdown, which would otherwise end the run while the box is closing.
    mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
    // Only while the offer stands: a box already closing has settled the run.
    if (mesShow) TimeUp();
}

void MessageSaveMe::TimeUp() {
    mesShow = false;
    RunEnding::Finish();
    gameObject()->SetActive(false);
}

const MethodTable* MessageSaveMe::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageSaveMe>()
                                     .Add("StartShowMessage", &MessageSaveMe::StartShowMessage)
                                     .Add("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick)
                                     .Add("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
    return &t;
}

}  // namespace kv
