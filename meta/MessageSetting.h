/*
 * Declares the settings box: the labels and widgets it writes to, the handlers that its buttons
 * and slider call, and the helpers that turn stored numbers into captions. The values themselves
 * live in shared state, so the box holds only references and the frame in which it was opened.
 */
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "state/GameSettings.h"

namespace kv {

class GameObject;
class Image;
class Text;
class Slider;

// The settings box. Every change is applied at once and saved at once.
class MessageSetting final : public Component {
    KV_COMPONENT(MessageSetting)
public:
    Ref<Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
        valueCurvedWorld;
    Ref<Image> iconFlag;
    Ref<Slider> sliderSensitivity;
    Ref<GameObject> listLanguages;
    // Switched on and off together with the curved world setting, and may be left unset.
    Ref<GameObject> curvedWorld;
    Ref<Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
        textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;
    std::string privacyPolicyAddress = GameSettings::ServiceUrl("/privacy");

    // Ends the program; the game's main loop sets it.
    static inline std::function<void()> quitApplication;

    void OnEnable() override;
    void Update() override;

    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    // Takes the slider position as a fraction, which is stored in hundredths.
    void SliderSensitivity(float value);
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void ButtonCloseMessage();

    const MethodTable* Methods() const override;

private:
    // Reads the current values without changing or saving them.
    void ShowValues();
    void ShowCaptions();
    static const std::string& OnOff(int value);
    static const std::string& EffectName(int level);
    // Any value other than 1 becomes 1, so an unexpected number is back in range after one press.
    static int Toggled(int value) { return value == 1 ? 0 : 1; }
    // Holds -1 until OnEnable notes the first opening.
    int openedFrame_ = -1;
};

}  // namespace kv
