/*
 * Exercises the settings box through its click handlers, its slider and the back key. A handler
 * changes a value in Modules, updates the shown text or object and saves at once, which the tests
 * prove by reloading and comparing again. Open has to come before a text or the slider is read, as
 * it fills them from the current values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "meta/MessageSetting.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/meta/DialogFixture.h"

namespace kv::test {
namespace {

class SettingsTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        GameObject* box = GameObject::Create("MesSetting");
        setting = box->AddComponent<MessageSetting>();
        setting->valueReducedEffect = GameObject::Create("Effect", box->transform())->AddComponent<Text>();
        setting->valueVolumeBG = GameObject::Create("Music", box->transform())->AddComponent<Text>();
        setting->sliderSensitivity = GameObject::Create("Slider", box->transform())->AddComponent<Slider>();
        setting->curvedWorld = GameObject::Create("CurvedWorld");
        box->SetActive(false);
    }
    void Open() {
        setting->gameObject()->SetActive(true);
        setting->StartShowMessage();
    }
    MessageSetting* setting = nullptr;
};

// One row of the table below: a click handler, the Modules value it changes and what that value
// must be after a single click from the default.
struct Toggle {
    const char* name;
    void (MessageSetting::*click)();
    int* field;
    int after;
};

TEST_F(SettingsTest, EveryChangeIsSavedAtOnceAndSurvivesARestart) {
    const Toggle toggles[] = {
        {"music", &MessageSetting::ButtonVolumeBGClick, &Modules::volumeBackground, 0},
        {"sounds", &MessageSetting::ButtonVolumeATClick, &Modules::volumeAction, 0},
        {"effects", &MessageSetting::ButtonReducedEffects, &Modules::reducedEffect, 2},
        {"opponent", &MessageSetting::ButtonCountryEnemy, &Modules::countryEnemy, 0},
        {"curved world", &MessageSetting::ButtonCurvedWorld, &Modules::curvedWorld, 0},
    };
    // Each row reloads the saved state, so later rows run on top of the changes made by earlier
    // ones. The handlers must therefore leave each other's values alone.
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        Open();
        (setting->*t.click)();
        EXPECT_EQ(*t.field, t.after);
        // The check before the reload covers the value in memory, the one after it the saved
        // value.
        RestartAndLoad();
        EXPECT_EQ(*t.field, t.after);
    }
    // The last row switched the curved world off. Its object is not a child of the box, so its own
    // active flag shows the effect.
    EXPECT_FALSE(setting->curvedWorld->activeSelf());
}

TEST_F(SettingsTest, EffectLevelCyclesLowMediumHighFromHigh) {
    Open();
    EXPECT_EQ(setting->valueReducedEffect->text, "High");
    std::vector<std::string> shown;
    // Three clicks make a full round. The stored number runs 0, 2, 1, 0, so the highest level is
    // the smallest number.
    for (int i = 0; i < 3; ++i) {
        setting->ButtonReducedEffects();
        shown.push_back(setting->valueReducedEffect->text + "=" + std::to_string(Modules::reducedEffect));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Low=2", "Medium=1", "High=0"}));
}

TEST_F(SettingsTest, MusicOffIsShownAndAppliedLive) {
    Open();
    EXPECT_EQ(setting->valueVolumeBG->text, "On");
    setting->ButtonVolumeBGClick();
    EXPECT_EQ(setting->valueVolumeBG->text, "Off");
    setting->ButtonVolumeBGClick();
    EXPECT_EQ(Modules::volumeBackground, 1);
}

TEST_F(SettingsTest, TheSliderShowsAndSavesTheSensitivity) {
    Modules::valueSensitivity = 60;
    Open();
    // The setting is a whole number from which the slider takes a hundredth: 60 shows as 0.6.
    EXPECT_FLOAT_EQ(setting->sliderSensitivity->value(), 0.6f);
    // Connected after Open, so filling the slider there cannot call the handler; the SetValue
    // below does.
    setting->sliderSensitivity->AddListener([this](float v) { setting->SliderSensitivity(v); });
    // 0.234 * 100 is 23.4, and the whole number 23 is stored.
    setting->sliderSensitivity->SetValue(0.234f);
    EXPECT_EQ(Modules::valueSensitivity, 23);
    RestartAndLoad();
    EXPECT_EQ(Modules::valueSensitivity, 23);
}

TEST_F(SettingsTest, TheBackKeyClosesTheBoxButNotInTheFrameItOpened) {
    // The key is already held when the box opens, and holding it on must not close the box.
    Input::InjectKey(KeyCode::Escape, true);
    engine.Frame(kFrame);
    Open();
    engine.Frame(kFrame);
    EXPECT_TRUE(setting->gameObject()->activeSelf());
    Input::InjectKey(KeyCode::Escape, false);
    // This frame lets the input system see the key released. Without it, release and press would
    // fall into one frame and might not count as a new press.
    engine.Frame(kFrame);
    Input::InjectKey(KeyCode::Escape, true);
    engine.Frame(kFrame);
    EXPECT_FALSE(setting->gameObject()->activeSelf());
}

}  // namespace
}  // namespace kv::test
