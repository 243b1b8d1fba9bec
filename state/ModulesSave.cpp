/*
 * Writes the shared state of Modules to storage, with a method for each value or small group. The
 * methods take the current field, so callers change the field first and then save it. Nearly
 * everything is turned into text by the two Save helpers and handed to SaveLoadData; only the date
 * parts go straight to PreferenceStore as integers. The key strings are part of the stored format:
 * renaming one would cut players off from the value saved under it.
 */
#include <string>

#include "platform/core/Mathf.h"
#include "platform/store/PreferenceStore.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

void Save(const std::string& key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }
// Numbers are stored as decimal text, so 250 is written as "250".
void Save(const std::string& key, int value) { Save(key, std::to_string(value)); }

// Floats that must survive as whole numbers: nearest integer, halves to even.
void SaveThousandths(const std::string& key, float value) { Save(key, Mathf::RoundToInt(value * 1000.0f)); }

// Puts semicolons between entries only: {"a", "b"} gives "a;b" and an empty list gives empty text.
// Nothing is escaped, so an entry must not contain a semicolon itself.
std::string Join(const std::vector<std::string>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) text += (i ? ";" : "") + list[i];
    return text;
}

// Gives the short code for a language index. An index outside the table gives the first code, and
// an empty table gives "EN".
std::string LanguageCode(int index) {
    const auto& codes = AllLanguages::listLangShort;
    if (index >= 0 && static_cast<size_t>(index) < codes.size()) return codes[index];
    return codes.empty() ? "EN" : codes[0];
}

}  // namespace

// The score is kept as a float but stored whole: 1234.6 is saved as 1235.
void Modules::SaveScore() { Save("SaveScore", Mathf::RoundToInt(totalScore)); }
void Modules::SaveCoin() { Save("SaveCoin", totalCoin); }
void Modules::SaveKey() { Save("SaveKey", totalKey); }
void Modules::SaveSkis() { Save("SaveSkis", totalSkis); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", totalHeadStart); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", totalScoreBooster); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", levelUpgradeRocket); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", levelUpgradePower); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", levelUpgradeXPoint); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", levelUpgradeCable); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", levelUpgradeSkis); }
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", Join(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", Join(listSkisUnlock)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", autoCheckLang); }
void Modules::SaveRateGame() { Save("SaveRateGame", clickRate); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", indexRunTerrain); }
// Stored in thousandths, so 12.3456 becomes 12346 and a reader has to divide by 1000.
void Modules::SavePointRunTerrain() { SaveThousandths("SavePointRunTerrain", pointRunTerrain); }
void Modules::SavePointHeroTerrain() { SaveThousandths("SavePointHeroTerrain", pointHeroTerrain); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
// Also called by KeepValid after it clears a bad record, so empty text is a normal value here.
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

void Modules::SaveBonusWinFirst() {
    // Three numbers share one key, and their order is the format: "1;0;4" means bonusFirst 1,
    // bonusWin 0 and totalWin 4.
    Save("SaveBonusWinFirst",
         std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

void Modules::SaveSettingValue() {
    // The language is stored by code, not by index, so the saved choice still fits if the table's
    // order changes.
    Save("SaveSetLanguage", LanguageCode(indexLanguage));
    Save("SaveSetVolumeBG", volumeBackground);
    Save("SaveSetVolumeAT", volumeAction);
    Save("SaveReducedEffect", reducedEffect);
    Save("SaveSkyEffect", skyEffect);
    Save("SaveSensitivity", valueSensitivity);
    Save("SaveCountryEnemy", countryEnemy);
    Save("SaveCurvedWorld", curvedWorld);
}

// The argument is a prefix for six keys: "Gift" gives "GiftYear", "GiftMonth" and so on.
void Modules::SaveNewDateTime(const std::string& firstSave) {
    // The clock is read once, so all six parts belong to the same moment; separate reads around
    // 10:59:59 could mix two hours.
    const DateTime now = Device::Now();
    PreferenceStore& store = PreferenceStore::Shared();
    store.SetInt(firstSave + "Year", now.year);
    store.SetInt(firstSave + "Month", now.month);
    store.SetInt(firstSave + "Day", now.day);
    store.SetInt(firstSave + "Hour", now.hour);
    store.SetInt(firstSave + "Minute", now.minute);
    store.SetInt(firstSave + "Second", now.second);
    // Flushed once, after all six parts are set.
    store.Flush();
}

}  // namespace kv
