/*
 * Checks how the progress in Modules survives saving, restarting and loading through the
 * preference store. The usual path is a first load to create the store, a change to some fields
 * with their Save calls, then RestartAndLoad and a look at the fields again. Between the two loads
 * a test may alter the clock, the device identifier, the stored version number or the file itself.
 * The last tests cover digit parsing, the reset and the JSON dump, and need no load.
 */
#include <climits>
#include <nlohmann/json.hpp>

#include "SavedStateFixture.h"
#include "state/ModulesDump.h"

namespace kv {
namespace {

class ModulesLoadTest : public test::SavedStateFixture {};

// These are the values after a load on an empty store, which differ from the ones Modules starts
// with: totalKey is 0 here but 10 in the dump test below.
TEST_F(ModulesLoadTest, FirstLaunchGivesTheStartingProgress) {
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::totalScore, 100.0f);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
    for (int level : {Modules::levelUpgradePower, Modules::levelUpgradeMagnet, Modules::levelUpgradeRocket,
                      Modules::levelUpgradeXPoint, Modules::levelUpgradeCable, Modules::levelUpgradeSkis})
        EXPECT_EQ(level, 0);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::volumeBackground, 1);
    EXPECT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_EQ(Modules::countryEnemy, 1);
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    // Stored as day;month;year without leading zeros.
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "7;3;2026");
    EXPECT_EQ(PreferenceStore::Shared().GetInt("SaveVersionCode"), 2);
    EXPECT_EQ(SaveLoadData::khoaBiMat, "Dev42");
}

TEST_F(ModulesLoadTest, SecondLaunchOnTheSameDayKeepsTheDailyState) {
    Modules::LoadDataSave();
    // The last second of the same date: the calendar day decides, not the time passed since the
    // previous launch.
    Device::SetFixedClock(DateTime{2026, 3, 7, 23, 59, 59});
    RestartAndLoad();
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
}

TEST_F(ModulesLoadTest, NewDayRollsTheDailyState) {
    Modules::LoadDataSave();
    // The second date repeats the day number and the third repeats day and month, so a comparison
    // that left out the month or the year would miss the change.
    for (const DateTime& day : {DateTime{2026, 3, 8, 0, 0, 1}, DateTime{2026, 4, 8, 9, 0, 0}, DateTime{2027, 4, 8, 9, 0, 0}}) {
        Device::SetFixedClock(day);
        RestartAndLoad();
        EXPECT_TRUE(Modules::newMissions) << day.ToIso();
        EXPECT_TRUE(Modules::newChallenge);
        EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true),
                  std::to_string(day.day) + ";" + std::to_string(day.month) + ";" + std::to_string(day.year));
    }
}

TEST_F(ModulesLoadTest, HandEditedValuesReadAsTheirDefaults) {
    // Valid values different from the defaults are saved first, so reading a default afterwards
    // shows that the edited entry was rejected.
    Modules::LoadDataSave();
    Modules::totalCoin = 250;
    Modules::totalSkis = 9;
    Modules::totalHeadStart = 1;
    Modules::totalScore = 5000.0f;
    Modules::SaveCoin();
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    Modules::SaveScore();
    nlohmann::json root = ReadStoreFile();
    root["SaveCoin"] = "999999";
    root["SaveSkis"] = "99";
    // Here the value stays as saved and only the entry with the mh suffix is removed. That alone
    // loses the saved 1 and brings back 3.
    root.erase("SaveHeadStartmh");
    root["SaveScore"] = "123456";
    WriteStoreFile(root);
    RestartAndLoad();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScore, 100.0f);
}

// The store is unchanged and only the device identifier differs, so the saved 250 can no longer be
// read and the coins fall back to 0.
TEST_F(ModulesLoadTest, StoreCopiedToAnotherDeviceReadsAsDefaults) {
    Modules::LoadDataSave();
    Modules::totalCoin = 250;
    Modules::SaveCoin();
    Device::SetUniqueIdentifier("Other-device-id");
    RestartAndLoad();
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(ModulesLoadTest, TerrainPositionsAreSignedThousandths) {
    struct Case {
        const char* text;
        float value;
    };
    Modules::LoadDataSave();
    // The text is a whole number divided by 1000. "-5" checks that the sign survives when the
    // whole part is zero and that short numbers need no padding.
    for (const Case& c : {Case{"-12345", -12.345f}, Case{"12345", 12.345f}, Case{"0", 0.0f}, Case{"-5", -0.005f}}) {
        SaveLoadData::SaveData("SavePointRunTerrain", c.text, true);
        SaveLoadData::SaveData("SavePointHeroTerrain", c.text, true);
        RestartAndLoad();
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.value) << c.text;
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.value) << c.text;
    }
}

TEST_F(ModulesLoadTest, NewVersionRestartsTheTrackButKeepsTheHeroPosition) {
    Modules::LoadDataSave();
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 5;
    Modules::pointRunTerrain = 40.5f;
    Modules::pointHeroTerrain = 12.25f;
    Modules::listCodeTerrain = "A01;B02";
    for (auto save : {Modules::SaveIndexTypeTerrain, Modules::SaveIndexRunTerrain, Modules::SavePointRunTerrain,
                      Modules::SavePointHeroTerrain, Modules::SaveCodeRunTerrain})
        save();
    // Lowers the stored number after the saves and flushes it, so the next load finds 1 where it
    // expects 2 and drops the track's resume data.
    PreferenceStore::Shared().SetInt("SaveVersionCode", 1);
    PreferenceStore::Shared().Flush();
    RestartAndLoad();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 12.25f);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("SaveVersionCode"), 2);
    // The keys must be gone from the store, not just ignored, or the next launch, with matching
    // numbers, would bring the old track back.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrainmh", "SavePointRunTerrain", "SaveCodeRunTerrainmh"})
        EXPECT_FALSE(PreferenceStore::Shared().HasKey(key)) << key;
}

// The counterpart of the test above: the stored number already matches, so index 5 is kept.
TEST_F(ModulesLoadTest, SameVersionKeepsTheResumePoint) {
    Modules::LoadDataSave();
    Modules::indexRunTerrain = 5;
    Modules::SaveIndexRunTerrain();
    RestartAndLoad();
    EXPECT_EQ(Modules::indexRunTerrain, 5);
}

TEST_F(ModulesLoadTest, MissingNamesGetARandomNumberThatIsNotSaved) {
    Modules::LoadDataSave();
    for (const auto& [name, prefix] : {std::pair{Modules::namePlayOnline, "Play"}, {Modules::nameRoomOnline, "Room"}}) {
        // Asserted before the name is cut, because substr(4) relies on the four-letter prefix
        // being there.
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        const int number = std::stoi(name.substr(4));
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 999);
    }
    // The generated name lives in memory only; a key appears once SaveNetworkNamePlay is called.
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("NetworkNamePlay"));
    Modules::namePlayOnline = "Bob";
    Modules::SaveNetworkNamePlay();
    RestartAndLoad();
    EXPECT_EQ(Modules::namePlayOnline, "Bob");
}

// Callers must pass plain digits that fit an int, as nothing is rejected. In "1a" the letter
// counts as 97 - 48 = 49, giving 10 + 49 = 59, and 4294967296 is 2 to the 32nd, which wraps to 0.
TEST_F(ModulesLoadTest, IntParseFastReadsDigitsWithoutChecking) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"123", 123}, Case{"007", 7}, Case{"2147483647", INT_MAX},
                          Case{"4294967296", 0}, Case{"1a", 59}}) {
        EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << c.text;
    }
}

TEST_F(ModulesLoadTest, ResetPutsEveryFieldBackToItsDefault) {
    // Comparing whole dumps covers each dumped field without listing it, so a new field is checked
    // as soon as the dump includes it. Fields the dump leaves out, such as mainCharacter, are not
    // covered.
    const nlohmann::json fresh = ModulesToJson();
    Modules::totalCoin = 77;
    Modules::statusGame = StatusGame::over;
    Modules::listHeroUnlock = {"001", "002"};
    Modules::speedGame = 1.2f;
    Modules::linkPost = "changed";
    Modules::ResetToDefaults();
    EXPECT_EQ(ModulesToJson(), fresh);
}

TEST_F(ModulesLoadTest, DumpNamesEveryPlainFieldWithItsValue) {
    const nlohmann::json dump = ModulesToJson();
    // Compared as a double: a float 0.78 merely widened would be about 0.77999997 and fail, so the
    // dump has to give the short decimal.
    EXPECT_EQ(dump["speedGame"], 0.78);
    // Enums appear as their number, not their name.
    EXPECT_EQ(dump["statusGame"], 0);
    EXPECT_EQ(dump["totalKey"], 10);
    EXPECT_EQ(dump["listHeroUnlock"], nlohmann::json::array({"001"}));
    EXPECT_EQ(dump["timeUseSkis"], nlohmann::json::array({10.0, 12.0}));
    EXPECT_EQ(dump["nextPageOpenBox"], "ShowAchievement");
    EXPECT_EQ(dump["autoGetMissions"], true);
    EXPECT_EQ(dump["linkGetMissions"], "http://127.0.0.1:8080/GetMissions.php");
    EXPECT_EQ(dump["fbHighScore"], nlohmann::json::array());
    // References to scene objects are not plain values and stay out of the dump.
    EXPECT_FALSE(dump.contains("mainCharacter"));
}

}  // namespace
}  // namespace kv
