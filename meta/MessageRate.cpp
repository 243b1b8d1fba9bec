/*
 * Fills the rating box with captions in the current language and handles its two buttons. Rating
 * opens the link, records the click and then closes the box by the same path as the close button.
 */
#include "meta/MessageRate.h"

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "platform/ads/Browser.h"
#include "platform/core/GameObject.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void MessageRate::StartShowMessage() {
    DialogText::Set(textTitle, AllLanguages::menuRate);
    DialogText::Set(textNote, AllLanguages::menuNoteRate, DialogText::FontSet::B);
    DialogText::Set(textButton, AllLanguages::menuButtonRate);
}

void MessageRate::ButtonRateClick() {
    Browser::Open(Modules::linkChange);
    // The flag is set before SaveRateGame, so the save sees the click.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    // This also plays the button sound, so rating does not play it separately.
    ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
    DialogTriggers::Close(gameObject());
    DialogTriggers::ButtonSound();
}

const MethodTable* MessageRate::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageRate>()
                                     .Add("StartShowMessage", &MessageRate::StartShowMessage)
                                     .Add("ButtonRateClick", &MessageRate::ButtonRateClick)
                                     .Add("ButtonCloseClick", &MessageRate::ButtonCloseClick);
    return &t;
}

}  // namespace kv
