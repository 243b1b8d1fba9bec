/*
 * Labels the result box's one button and, on its click, ends the race: the run is booked first,
 * then the box is hidden and the main page reset.
 */
#include "online/MessageResultOnline.h"

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void MessageResultOnline::ShowMessageBox() { DialogText::Set(textButOkay, AllLanguages::playBonusButton); }

void MessageResultOnline::ButtonOkayClick() {
    // The race's coins, best score and the keys and boards picked up, as any run that ends.
    Modules::BookRunProgress();
    gameObject()->SetActive(false);
    // Cleared with the box, so automatic play does not carry over from this run into the next.
    Modules::autoTapPlay = false;
    DialogTriggers::ButtonSound();
    Camera* main = Camera::main();
    // Without a main camera or a PageMainGame on it the reset is skipped, though the booking is
    // already done.
    if (auto* page = main ? main->gameObject()->GetComponent<PageMainGame>() : nullptr) page->ResetGame();
}

const MethodTable* MessageResultOnline::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageResultOnline>()
                                     .Add("ShowMessageBox", &MessageResultOnline::ShowMessageBox)
                                     .Add("UpdateLanguages", &MessageResultOnline::UpdateLanguages)
                                     .Add("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
    return &t;
}

}  // namespace kv
