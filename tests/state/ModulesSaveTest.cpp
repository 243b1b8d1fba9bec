/*
 * Checks that the progress and settings held in static fields of Modules reach the preference
 * store and come back. The tests set fields, call the matching Save functions, and then either
 * read the stored text or call RestartAndLoad and compare the fields. SetUp loads the saved data
 * first, so that values are written and checked under the key loading leaves in place. Dates take
 * another path: they are stored as separate numbers and read on request.
 */
#include "SavedStateFixture.h"

namespace kv {
namespace {

class ModulesSaveTest : public test::SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        Modules::LoadDataSave();
    }
    // Reads with the twin check switched on, so a value whose scrambled twin does not match comes
    // back empty and fails the comparison.
    std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }
};

TEST_F(ModulesSaveTest, SavedProgressSurvivesARestart) {
    Modules::totalCoin = 1234;
    Modules::totalKey = 17;
    Modules::totalSkis = 2;
    Modules::totalHeadStart = 0;
    Modules::totalScoreBooster = 4;
    Modules::totalScore = 8765.0f;
    Modules::codeHeroUse = "004";
    Modules::codeSkisUse = "007";
    // The six levels all differ, so a level saved or loaded under another's key shows up after the
    // restart.
    Modules::levelUpgradePower = 1;
    Modules::levelUpgradeMagnet = 2;
    Modules::levelUpgradeRocket = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 10;
    Modules::gameGuide = "NO";
    // Active records are read back only when the game can play them (one token kind here).
    Modules::listMissions = {ListMissionsClass()};
    Modules::dataMissionsUse = "M1;a;0;3;0;500";
    Modules::dataChallengeUse = "C1;b;RUN;1;1,3";
    Modules::dataMissionsOld = "0;1";
    Modules::dataChallengeOld = "X,Y";
    Modules::clickRate = 1;
    Modules::bonusFirst = 1;
    Modules::bonusWin = 4;
    Modules::totalWin = 9;
    Modules::nameRoomOnline = "Room77";
    // Each field is written by its own function, except the three bonus and win counts, which
    // share SaveBonusWinFirst. A new saved field needs its function in this list as well as a
    // value above and a check below.
    for (auto save : {Modules::SaveCoin, Modules::SaveKey, Modules::SaveSkis, Modules::SaveHeadStart,
                      Modules::SaveScoreBooster, Modules::SaveScore, Modules::SaveBodyHero, Modules::SaveSkisHero,
                      Modules::SaveLevelPower, Modules::SaveLevelMagnet, Modules::SaveLevelRocket,
                      Modules::SaveLevelXPoint, Modules::SaveLevelCable, Modules::SaveLevelSkis,
                      Modules::SaveGameGuide, Modules::SaveDataMissions, Modules::SaveDataChallenge,
                      Modules::SaveDataMissionsOld, Modules::SaveDataChallengeOld, Modules::SaveRateGame,
                      Modules::SaveBonusWinFirst, Modules::SaveNetworkNameRoom})
        save();
    RestartAndLoad();
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::totalKey, 17);
    EXPECT_EQ(Modules::totalSkis, 2);
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_EQ(Modules::totalScoreBooster, 4);
    EXPECT_EQ(Modules::totalScore, 8765.0f);
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::codeSkisUse, "007");
    EXPECT_EQ(Modules::levelUpgradePower, 1);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 2);
    EXPECT_EQ(Modules::levelUpgradeRocket, 3);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::levelUpgradeCable, 5);
    EXPECT_EQ(Modules::levelUpgradeSkis, 10);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::dataMissionsUse, "M1;a;0;3;0;500");
    EXPECT_EQ(Modules::dataChallengeUse, "C1;b;RUN;1;1,3");
    // The list is static, so the single kind put in for this test would otherwise stay in it.
    Modules::listMissions.clear();
    EXPECT_EQ(Modules::dataMissionsOld, "0;1");
    EXPECT_EQ(Modules::dataChallengeOld, "X,Y");
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 4);
    EXPECT_EQ(Modules::totalWin, 9);
    EXPECT_EQ(Modules::nameRoomOnline, "Room77");
    // One entry holds three fields in a fixed order: bonusFirst, bonusWin, totalWin. Loading has
    // to split it in the same order.
    EXPECT_EQ(Stored("SaveBonusWinFirst"), "1;4;9");
}

TEST_F(ModulesSaveTest, ScoreIsStoredRoundedHalfToEven) {
    struct Case {
        float score;
        const char* text;
    };
    // 250.5 and 251.5 are exact as floats, so they are true ties: both go to the even neighbour,
    // 250 and 252. Plain rounding up would give 251 for the first.
    for (const Case& c : {Case{250.5f, "250"}, Case{251.5f, "252"}, Case{99.4f, "99"}}) {
        Modules::totalScore = c.score;
        Modules::SaveScore();
        EXPECT_EQ(Stored("SaveScore"), c.text);
    }
}

TEST_F(ModulesSaveTest, TerrainPositionsAreStoredAsRoundedThousandths) {
    struct Case {
        float point;
        const char* text;
    };
    // The point is multiplied by 1000 and rounded, with ties going to the even number. 2.0625
    // gives 2062.5 and is stored as 2062, while 2.1875 gives 2187.5 and is stored as 2188. Both
    // are exact in binary, so no float error decides the result.
    for (const Case& c : {Case{-12.345f, "-12345"}, Case{2.0625f, "2062"}, Case{2.1875f, "2188"}, Case{0.0f, "0"}}) {
        Modules::pointRunTerrain = c.point;
        Modules::pointHeroTerrain = c.point;
        Modules::SavePointRunTerrain();
        Modules::SavePointHeroTerrain();
        EXPECT_EQ(Stored("SavePointRunTerrain"), c.text);
        EXPECT_EQ(Stored("SavePointHeroTerrain"), c.text);
    }
}

TEST_F(ModulesSaveTest, UnlockListsAreJoinedAndSplitAtSemicolons) {
    Modules::listHeroUnlock = {"001", "004", "007"};
    // The empty code in the middle is stored as two semicolons in a row and has to come back as an
    // empty element, or the later codes would move up.
    Modules::listSkisUnlock = {"001", "", "003"};
    Modules::SaveListHeroUnlock();
    Modules::SaveListSkisUnlock();
    EXPECT_EQ(Stored("SaveHeroUnlock"), "001;004;007");
    RestartAndLoad();
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004", "007"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "", "003"}));
    Modules::listHeroUnlock.clear();
    Modules::SaveListHeroUnlock();
    // The default "absent" tells an entry that holds an empty text from a missing one. Saving an
    // empty list writes the entry, yet loading treats it as never saved and gives the starting
    // hero, 001.
    EXPECT_EQ(PreferenceStore::Shared().GetString("SaveHeroUnlock", "absent"), "");
    RestartAndLoad();
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
}

TEST_F(ModulesSaveTest, SettingsAreWrittenInOrderAndReadBack) {
    Modules::indexLanguage = 7;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 85;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::autoCheckLang = 0;
    Modules::SaveCheckLanguage();
    Modules::SaveSettingValue();
    // The language is stored as a short code, not as its index: 7 becomes "JP", and loading turns
    // it back into 7.
    EXPECT_EQ(Stored("SaveSetLanguage"), "JP");
    EXPECT_EQ(Stored("SaveSkyEffect"), "1");
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::skyEffect, 0);  // never read back
    EXPECT_EQ(Modules::valueSensitivity, 85);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
}

TEST_F(ModulesSaveTest, EverySaveReachesTheDiskAtOnce) {
    Modules::totalKey = 3;
    Modules::SaveKey();
    // A second store opened on the same folder sees only what was written to disk. Reading the
    // shared store would hide a value that was still in memory.
    const PreferenceStore fromDisk(folder.path());
    EXPECT_EQ(fromDisk.GetString("SaveKey"), "3");
    // The twin lies under the same key with "mh" added.
    EXPECT_FALSE(fromDisk.GetString("SaveKeymh").empty());
}

TEST_F(ModulesSaveTest, DateTimeRoundTripsAndDefaultsToNow) {
    Device::SetFixedClock(DateTime{2025, 12, 31, 23, 58, 7});
    Modules::SaveNewDateTime("GetKey");
    // Each part of the date has its own number entry, named by the prefix and the part.
    EXPECT_EQ(PreferenceStore(folder.path()).GetInt("GetKeyMinute"), 58);
    // The clock is moved before loading, so the old date can come only from the store, and the
    // unsaved name has to give the new time.
    Device::SetFixedClock(DateTime{2026, 1, 2, 3, 4, 5});
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2025, 12, 31, 23, 58, 7}));
    EXPECT_EQ(Modules::LoadOldDateTime("Unsaved"), (DateTime{2026, 1, 2, 3, 4, 5}));
}

TEST_F(ModulesSaveTest, ImpossibleSavedDateReadsAsNow) {
    Modules::SaveNewDateTime("GetSkis");
    // Only the month is spoilt. The parts no longer form a date, so the whole of it is dropped in
    // favour of the present time.
    PreferenceStore::Shared().SetInt("GetSkisMonth", 13);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), Device::Now());
    // Stops the test here if nothing was logged, since back() on an empty list is undefined. The
    // last line must name the prefix whose date was dropped.
    ASSERT_FALSE(Debug::Lines().empty());
    EXPECT_NE(Debug::Lines().back().find("GetSkis"), std::string::npos);
}

}  // namespace
}  // namespace kv
