#include "meta/MessagePauseGame.h"

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "meta/MainPage.h"
#include "meta/MessageTimeCount.h"
#include "platform/ads/AdManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void MessagePauseGame::OnEnable() {
    openedFrame_ = Time::frameCount;
    if (AdManager::IsInterstitialAvailable()) AdManager::ShowInterstitial();
}

void MessagePauseGame::Update() {
    // The back key that paused the game must not resume it in the same frame.
    if (Time::frameCount != openedFrame_ && Input::backPressed()) ButtonCloseClick();
}

void MessagePauseGame::ShowMessageBox() {
    Modules::SetStatusButShareVideo(butShareVideo.get());
    UpdateLanguages();
    Time::timeScale = 0.0f;
}

void MessagePauseGame::UpdateLanguages() {
    DialogText::Set(textSetting, AllLanguages::playSetting);
    DialogText::Set(textTitle, AllLanguages::playPaused);
    DialogText::Set(textResume, AllLanguages::playResume);
    DialogText::Set(textGoHome, AllLanguages::playGoHome);
    DialogText::Set(textButUpVideo, AllLanguages::menuUpVideo);
}

void MessagePauseGame::ButtonCloseClick() {
    // A second press while the box is still closing must not start a second countdown.
    if (countTimeResume && countTimeResume->gameObject()->activeSelf()) return;
    DialogTriggers::Close(gameObject());
    if (countTimeResume) {
        countTimeResume->gameObject()->SetActive(true);
        countTimeResume->effectTimeShow = effectCount;
        countTimeResume->StartCount();
    }
    DialogTriggers::ButtonSound();
}

void MessagePauseGame::ButtonHomeClick() {
    Time::timeScale = 1.0f;
    Modules::BookRunProgress();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    if (Modules::totalMysteryBox >= 1) {
        OpenMysteryBoxes();
        return;
    }
    if (PageMainGame* page = MainPage::Find()) page->ResetGame();
}


// Boxes picked up in the run are the player's: they are opened before the menu comes back, and
// the box page then goes on to the score page.
void MessagePauseGame::OpenMysteryBoxes() {
    Modules::statusGame = StatusGame::over;
    Modules::nextPageOpenBox = "ShowAchievement";
    if (Modules::containOpenBox) Modules::containOpenBox->SetActive(true);
    if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
    if (Transform* cam = Modules::containOpenBox ? Modules::containOpenBox->transform()->Find("MainCamera") : nullptr)
        cam->gameObject()->SendMessage("CallStart");
}

const MethodTable* MessagePauseGame::Methods() const {
    static const MethodTable t = MethodTable::Of<MessagePauseGame>()
                                     .Add("ShowMessageBox", &MessagePauseGame::ShowMessageBox)
                                     .Add("UpdateLanguages", &MessagePauseGame::UpdateLanguages)
                                     .Add("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick)
                                     .Add("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
    return &t;
}

}  // namespace kv
