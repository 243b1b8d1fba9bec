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
    Modules::UpdateIndexRunTerrain();
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    DialogTriggers::ButtonSound();
    Camera* main = Camera::main();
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
