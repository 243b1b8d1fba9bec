/*
 * Checks which language index loading settles on. While autoCheckLang is 1, a supported device
 * language is adopted, saved and turns the flag to 0; otherwise the saved choice is used. The
 * tests set the device language, load through LoadDataSave or RestartAndLoad, and read the index
 * and the flag back.
 */
#include "SavedStateFixture.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {

class LanguageDetectionTest : public test::SavedStateFixture {};

TEST_F(LanguageDetectionTest, FirstLaunchAdoptsASupportedDeviceLanguage) {
    struct Case {
        const char* device;
        int index;
        int autoCheck;
    };
    // English ends like an unknown language: index 0 with detection still on.
    for (const Case& c : {Case{"ja", 7, 0}, Case{"zh", 9, 0}, Case{"ru", 1, 0}, Case{"vi", 10, 0},
                          Case{"en", 0, 1}, Case{"th", 0, 1}, Case{"xx", 0, 1}}) {
        SCOPED_TRACE(c.device);
        // Clears what the previous case saved, so each one is a first launch.
        SaveLoadData::DeleteAllVar();
        Device::SetSystemLanguage(c.device);
        RestartAndLoad();
        EXPECT_EQ(Modules::indexLanguage, c.index);
        EXPECT_EQ(Modules::autoCheckLang, c.autoCheck);
        // Without an adoption neither key is written, and both read back as empty text.
        EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), c.autoCheck ? "" : "0");
        EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), c.autoCheck ? "" : AllLanguages::listLangShort[c.index]);
    }
}

TEST_F(LanguageDetectionTest, AdoptedLanguageStopsDetection) {
    Device::SetSystemLanguage("de");
    Modules::LoadDataSave();
    // German is adopted at index 3 by now, so French must be ignored.
    Device::SetSystemLanguage("fr");
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 3);
    EXPECT_EQ(Modules::autoCheckLang, 0);
}

TEST_F(LanguageDetectionTest, UndetectedDeviceUsesTheSavedChoiceAndKeepsTrying) {
    Modules::LoadDataSave();
    Modules::indexLanguage = 7;
    Modules::SaveSettingValue();
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(Modules::autoCheckLang, 1);
    // A language detected later still replaces the saved choice, moving the index from 7 to 4.
    Device::SetSystemLanguage("es");
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 4);
    EXPECT_EQ(Modules::autoCheckLang, 0);
}

TEST_F(LanguageDetectionTest, UnsupportedDeviceLanguageKeepsDetectionOn) {
    // Entry 7 is Japanese, the language the device reports next.
    AllLanguages::listSupport[7] = false;
    Device::SetSystemLanguage("ja");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);
}

TEST_F(LanguageDetectionTest, UnsupportedSavedLanguageKeepsTheCurrentIndex) {
    Modules::LoadDataSave();
    Modules::indexLanguage = 2;
    Modules::SaveSettingValue();
    AllLanguages::listSupport[2] = false;
    // Restarts without loading, so the index can be set to 4 first. The load must then leave it
    // alone instead of taking the saved 2.
    Restart();
    Modules::indexLanguage = 4;
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 4);
}

// With empty tables no index is valid to look up, so loading and saving must use their fallbacks:
// the name "Null" and the code "EN".
TEST_F(LanguageDetectionTest, MissingTablesFallBackToTheFirstLanguage) {
    AllLanguages::listLangShort.clear();
    AllLanguages::listSupport.clear();
    AllLanguages::topNoName.clear();
    Device::SetSystemLanguage("ja");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::fbName, "Null");
    Modules::SaveSettingValue();
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "EN");
}

TEST_F(LanguageDetectionTest, UnknownSavedCodeSelectsTheFirstLanguage) {
    Modules::autoCheckLang = 0;
    Modules::SaveCheckLanguage();
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(kDevice);
    SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
    // Starts away from 0 to show that the load resets it. An unknown code selects the first
    // language, whereas a known but unsupported one keeps the index.
    Modules::indexLanguage = 5;
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 0);
}

// Adopting the device language saves every setting; the player's own settings must survive that.
TEST_F(LanguageDetectionTest, AdoptingALanguageLaterKeepsThePlayersSettings) {
    Modules::LoadDataSave();
    Modules::volumeBackground = 0;
    Modules::valueSensitivity = 90;
    Modules::SaveSettingValue();
    Device::SetSystemLanguage("pt");
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 5);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 90);
    // The second restart shows that the adoption also wrote the settings back, not only kept them
    // in memory.
    RestartAndLoad();
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 90);
}

TEST_F(LanguageDetectionTest, UnknownPlayerNameBecomesTheLanguagesNoNameText) {
    Device::SetSystemLanguage("ko");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::fbName, "No name KR");
    // A real name must survive a further load; only the unknown one is replaced.
    Modules::fbName = "Kim";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::fbName, "Kim");
}

}  // namespace
}  // namespace kv
