/*
 * Runs the settings box on top of the shared values in Modules. StartShowMessage writes the
 * captions and then the current values; after that each toggle changes its value in Modules,
 * rewrites its own label, saves and plays the button sound. The sensitivity slider saves in the
 * same way but makes no sound, and it passes the change to the main page.
 */
#include "meta/MessageSetting.h"

#include <cmath>

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "meta/MainPage.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/Browser.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void MessageSetting::OnEnable() {
    // The frame is noted before an interstitial is asked for, and Update compares against it.
    openedFrame_ = Time::frameCount;
    if (AdManager::IsInterstitialAvailable()) AdManager::ShowInterstitial();
}

void MessageSetting::Update() {
    // The back key that opened the box must not close it in the same frame; while the language
    // list is open over it, the key is the list's alone.
    if (listLanguages && listLanguages->activeInHierarchy()) return;
    if (Time::frameCount != openedFrame_ && Input::backPressed()) ButtonCloseMessage();
}

void MessageSetting::StartShowMessage() {
    ShowCaptions();
    ShowValues();
}

// Captions depend only on the language, so they are kept apart from the values, which the buttons
// rewrite one at a time.
void MessageSetting::ShowCaptions() {
    DialogText::Set(textTitle, AllLanguages::menuSetting);
    DialogText::Set(textLanguage, AllLanguages::menuLanguage);
    DialogText::Set(textBGMusic, AllLanguages::menuBGMusic);
    DialogText::Set(textAGMusic, AllLanguages::menuActionSound);
    DialogText::Set(textLevelEffect, AllLanguages::menuLevelEffect);
    DialogText::Set(textSkyEffect, AllLanguages::menuSkyEffect);
    DialogText::Set(textSensitivity, AllLanguages::menuSensitivity);
    DialogText::Set(textCompetitor, AllLanguages::menuCompititor);
    DialogText::Set(textCurvedWorld, AllLanguages::menuCurvedWorld);
    DialogText::Set(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy);
    DialogText::Set(textButtonQuitGame, AllLanguages::menuQuitGame);
}

void MessageSetting::ShowValues() {
    // The cast needs a non-negative number, so a negative language index is read as 0.
    const auto i = static_cast<size_t>(std::max(0, Modules::indexLanguage));
    // The language name and the flag have no fallback entry: an index past the end of either list
    // leaves that widget unchanged.
    if (i < AllLanguages::listLangShort.size()) DialogText::SetValue(valueLanguage, AllLanguages::listLangShort[i]);
    if (iconFlag && i < AllLanguages::listIconLang.size()) iconFlag->sprite = AllLanguages::listIconLang[i];
    DialogText::SetValue(valueVolumeBG, OnOff(Modules::volumeBackground));
    DialogText::SetValue(valueVolumeAT, OnOff(Modules::volumeAction));
    DialogText::SetValue(valueReducedEffect, EffectName(Modules::reducedEffect));
    DialogText::SetValue(valueSkyEffect, OnOff(Modules::skyEffect));
    // Any value but 0 shows the country caption, matching the test in ButtonCountryEnemy.
    DialogText::Set(valueCountryEnemy, Modules::countryEnemy != 0 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
    DialogText::SetValue(valueCurvedWorld, OnOff(Modules::curvedWorld));
    // The stored number is in hundredths, so 50 puts the slider at 0.5. Setting it without notice
    // keeps the mere showing of the box from calling SliderSensitivity and saving.
    if (sliderSensitivity) sliderSensitivity->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

// Only 1 counts as on; any other number shows the off caption. The result refers to a table entry
// or to a static empty string, so no copy is made.
const std::string& MessageSetting::OnOff(int value) {
    return DialogText::Localized(value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff);
}

// A higher number means fewer effects: 2 is low, 1 is medium, and anything else is shown as high.
const std::string& MessageSetting::EffectName(int level) {
    if (level == 2) return DialogText::Localized(AllLanguages::menuLow);
    if (level == 1) return DialogText::Localized(AllLanguages::menuMedium);
    return DialogText::Localized(AllLanguages::menuHigh);
}

void MessageSetting::ButtonLanguageClick() {
    DialogTriggers::ButtonSound();
    if (!listLanguages) return;
    // The list is opened before it gets the message, so that it is active when it fills itself.
    DialogTriggers::Open(listLanguages.get());
    listLanguages->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
    // The new value is stored before the music call below, so anything that reads it there sees
    // the change.
    Modules::volumeBackground = Toggled(Modules::volumeBackground);
    DialogText::SetValue(valueVolumeBG, OnOff(Modules::volumeBackground));
    // The loop is started on the main page's object; without a page the setting is still changed
    // and saved.
    if (PageMainGame* page = MainPage::Find())
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, page->gameObject());
    Modules::SaveSettingValue();
    DialogTriggers::ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    // No clip is restarted here, unlike for the music. The button sound comes after the change, so
    // it is requested under the new setting.
    Modules::volumeAction = Toggled(Modules::volumeAction);
    DialogText::SetValue(valueVolumeAT, OnOff(Modules::volumeAction));
    Modules::SaveSettingValue();
    DialogTriggers::ButtonSound();
}

void MessageSetting::ButtonReducedEffects() {
    // Low (2) -> Medium (1) -> High (0) -> Low.
    Modules::reducedEffect = Modules::reducedEffect == 2 ? 1 : Modules::reducedEffect == 1 ? 0 : 2;
    DialogText::SetValue(valueReducedEffect, EffectName(Modules::reducedEffect));
    Modules::SaveSettingValue();
    DialogTriggers::ButtonSound();
}

void MessageSetting::SliderSensitivity(float value) {
    // Rounding to hundredths keeps the stored value whole: 0.456 is saved as 46 and shown again as
    // 0.46.
    Modules::valueSensitivity = Mathf::RoundToInt(value * 100.0f);
    // The page is told after the new value is stored, and before it is saved.
    if (PageMainGame* page = MainPage::Find()) page->UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    // This differs from Toggled, which treats only 1 as on: a stored 2 becomes 0 here but would
    // become 1 there.
    Modules::countryEnemy = Modules::countryEnemy != 0 ? 0 : 1;
    DialogText::Set(valueCountryEnemy, Modules::countryEnemy != 0 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
    Modules::SaveSettingValue();
    DialogTriggers::ButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Toggled(Modules::curvedWorld);
    // The scene object follows the setting at once; when none is linked, only the value and its
    // label change.
    if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
    DialogText::SetValue(valueCurvedWorld, OnOff(Modules::curvedWorld));
    Modules::SaveSettingValue();
    DialogTriggers::ButtonSound();
}

void MessageSetting::ButtonPrivacyPolicy() { Browser::Open(privacyPolicyAddress); }

void MessageSetting::ButtonQuitGame() {
    DialogTriggers::ButtonSound();
    Debug::Log("Quit game");
    // Calling an empty std::function would throw, so without a handler the button only plays its
    // sound and logs.
    if (quitApplication) quitApplication();
}

void MessageSetting::ButtonCloseMessage() {
    DialogTriggers::ButtonSound();
    // The settings need no saving here, because each change was saved when it was made.
    DialogTriggers::Close(gameObject());
}

const MethodTable* MessageSetting::Methods() const {
    // The table is built on the first call and shared by all instances. Callers find methods by
    // these strings, so renaming one here cuts off whoever sends the old name.
    static const MethodTable t = MethodTable::Of<MessageSetting>()
                                     .Add("StartShowMessage", &MessageSetting::StartShowMessage)
                                     .Add("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick)
                                     .Add("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick)
                                     .Add("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick)
                                     .Add("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects)
                                     .Add("SliderSensitivity", &MessageSetting::SliderSensitivity)
                                     .Add("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy)
                                     .Add("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld)
                                     .Add("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy)
                                     .Add("ButtonQuitGame", &MessageSetting::ButtonQuitGame)
                                     .Add("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
    return &t;
}

}  // namespace kv
