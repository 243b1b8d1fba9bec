/*
 * Restores the global state at start-up from the scrambled save and the plain preference store.
 * Scrambled values are stored as text: numbers go through IntParseFast, lists are split at
 * semicolons, and an empty result usually gives way to a fallback. LoadDataSave runs the groups in
 * a fixed order, because the device key, the settings and the version check each affect what a
 * later step reads or writes. Loading also writes: a newly adopted device language, a new version
 * or a new day is saved on the spot.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/store/PreferenceStore.h"
#include "state/AllLanguages.h"
#include "state/CountryCodes.h"
#include "state/Modules.h"
#include "state/OfferRecords.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

// A saved value that is missing or fails the tamper check reads as its default.
std::string LoadOr(const std::string& key, const std::string& fallback) {
    std::string text = SaveLoadData::LoadData(key, true);
    return text.empty() ? fallback : text;
}

// The fallback is text so that it takes the same path as a saved value: "5" is parsed to 5. There
// is no sign handling, so values that may be negative go through LoadThousandths.
int LoadInt(const std::string& key, const std::string& fallback) {
    return Modules::IntParseFast(LoadOr(key, fallback));
}

// Empty pieces stay, so "a;;b" is three pieces.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t sep; (sep = text.find(';', start)) != std::string::npos; start = sep + 1)
        pieces.push_back(text.substr(start, sep - start));
    // The rest after the last semicolon is always added, so "1;1;2000" gives three pieces and
    // empty text gives one empty piece, never an empty list.
    pieces.push_back(text.substr(start));
    return pieces;
}

// A record with too few pieces reads as 0 for the missing ones.
int PieceAsInt(const std::vector<std::string>& pieces, size_t i) {
    return i < pieces.size() ? Modules::IntParseFast(pieces[i]) : 0;
}

// Positions are kept as whole thousandths: "-1500" loses its minus, parses to 1500 and comes back
// as -1.5.
float LoadThousandths(const std::string& key) {
    std::string text = LoadOr(key, "0");
    const bool negative = text[0] == '-';
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    const int parsed = Modules::IntParseFast(text);
    // Widened before the sign change, since a wrapped parse can give the lowest int, which has no
    // positive counterpart.
    const long long value = negative ? -static_cast<long long>(parsed) : parsed;
    return static_cast<float>(value) / 1000.0f;
}

bool IsSupported(int index) {
    const auto& support = AllLanguages::listSupport;
    return index >= 0 && static_cast<size_t>(index) < support.size() && support[index];
}

int IndexOfLanguageCode(const std::string& code) {
    const auto& codes = AllLanguages::listLangShort;
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

// Spaces go before the empty test, so a name made only of spaces is also replaced, with something
// like Play417. The new name is not saved here, so it can differ at the next start.
std::string NameOrRandom(const std::string& key, const std::string& prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name.empty() ? prefix + std::to_string(Random::Range(0, 1000)) : name;
}

void LoadScore() {
    Modules::totalScore = static_cast<float>(LoadInt("SaveScore", std::to_string(Mathf::RoundToInt(Modules::totalScore))));
}

// With nothing saved, these fallbacks replace the static defaults, so totalKey starts at 0 and not
// 10, and totalHeadStart at 3 and not 0.
void LoadStocks() {
    Modules::totalCoin = LoadInt("SaveCoin", "0");
    Modules::totalKey = LoadInt("SaveKey", "0");
    Modules::totalSkis = LoadInt("SaveSkis", "5");
    Modules::totalHeadStart = LoadInt("SaveHeadStart", "3");
    Modules::totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    Modules::codeHeroUse = LoadOr("SaveBodyHero", "001");
    Modules::codeSkisUse = LoadOr("SaveSkisHero", "001");
}

void LoadLevels() {
    Modules::levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    Modules::levelUpgradePower = LoadInt("SaveLevelPower", "0");
    Modules::levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    Modules::levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    Modules::levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    Modules::levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
    Modules::listHeroUnlock = Split(LoadOr("SaveHeroUnlock", "001"));
    Modules::listSkisUnlock = Split(LoadOr("SaveSkisUnlock", "001"));
}

// The device language is adopted once it is one of the game's; until then it is tried at every start.
bool AdoptDeviceLanguage() {
    const int index = IndexOfLanguageCode(CountryCodes::ToCountryCode(Device::SystemLanguage()));
    if (!IsSupported(index)) return false;
    // Both fields change before the saves, which would otherwise write the old values.
    Modules::indexLanguage = index;
    Modules::autoCheckLang = 0;
    Modules::SaveCheckLanguage();
    Modules::SaveSettingValue();
    return true;
}

void UseSavedLanguage() {
    // An unknown code gives -1, which is raised to 0, the first language; if that is unsupported,
    // the current index stays.
    const int index = std::max(IndexOfLanguageCode(LoadOr("SaveSetLanguage", "EN")), 0);
    if (IsSupported(index)) Modules::indexLanguage = index;
}

void LoadLanguage() {
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    // The device language is tried only while the flag is 1; a failed try changes nothing and
    // falls through to the saved one.
    if (Modules::autoCheckLang != 1 || !AdoptDeviceLanguage()) UseSavedLanguage();
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
    const auto& noName = AllLanguages::topNoName;
    // Runs once the language is settled, because the default name is picked by its index.
    if (Modules::fbName == "Null" && static_cast<size_t>(Modules::indexLanguage) < noName.size())
        Modules::fbName = noName[Modules::indexLanguage];
}

void LoadSettings() {
    Modules::volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    Modules::volumeAction = LoadInt("SaveSetVolumeAT", "1");
    Modules::reducedEffect = LoadInt("SaveReducedEffect", "0");
    Modules::valueSensitivity = LoadInt("SaveSensitivity", "60");
    Modules::countryEnemy = LoadInt("SaveCountryEnemy", "1");
    Modules::curvedWorld = LoadInt("SaveCurvedWorld", "1");
    Modules::clickRate = LoadInt("SaveRateGame", "0");
}

// A new build restarts the track from its beginning; the hero's position is kept.
void MigrateVersion() {
    // A first start reads 0, differs from versionCode and takes the same path. The four keys must
    // be gone before LoadResumePoint, which then reads its fallbacks of 0 and empty text.
    PreferenceStore& store = PreferenceStore::Shared();
    if (store.GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    store.SetInt("SaveVersionCode", Modules::versionCode);
    store.Flush();
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void LoadResumePoint() {
    Modules::indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    Modules::indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    Modules::pointRunTerrain = LoadThousandths("SavePointRunTerrain");
    Modules::pointHeroTerrain = LoadThousandths("SavePointHeroTerrain");
    Modules::listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);
    Modules::gameGuide = LoadOr("SaveGameGuide", "YES");
}

void RollDay() {
    const std::vector<std::string> old = Split(LoadOr("SaveOldDay", "1;1;2000"));
    const DateTime today = Device::Now();
    const bool sameDay = PieceAsInt(old, 0) == today.day && PieceAsInt(old, 1) == today.month &&
                         PieceAsInt(old, 2) == today.year;
    // Any difference counts, even a clock set back, and the fallback date lies in 2000, so a first
    // start is a new day. The date is saved at once, so a second start on the same day leaves both
    // flags false.
    Modules::newMissions = Modules::newChallenge = !sameDay;
    if (!sameDay)
        SaveLoadData::SaveData("SaveOldDay",
                               std::to_string(today.day) + ";" + std::to_string(today.month) + ";" +
                                   std::to_string(today.year),
                               true);
}

void LoadMissionsAndOnline() {
    Modules::dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    Modules::dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    Modules::dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    Modules::dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);
    // A stored record whose numbers fail their check reads as none (the completed ones only ever
    // compare whole, so they stay as stored).
    if (!Modules::dataMissionsUse.empty() && !OfferRecords::IsMission(Modules::dataMissionsUse))
        Modules::dataMissionsUse.clear();
    if (!Modules::dataChallengeUse.empty() && !OfferRecords::IsChallenge(Modules::dataChallengeUse))
        Modules::dataChallengeUse.clear();
    Modules::namePlayOnline = NameOrRandom("NetworkNamePlay", "Play");
    Modules::nameRoomOnline = NameOrRandom("NetworkNameRoom", "Room");
    // One record holds three numbers, so "1;2;5" means bonusFirst 1, bonusWin 2 and totalWin 5.
    const std::vector<std::string> bonus = Split(LoadOr("SaveBonusWinFirst", "0;0;0"));
    Modules::bonusFirst = PieceAsInt(bonus, 0);
    Modules::bonusWin = PieceAsInt(bonus, 1);
    Modules::totalWin = PieceAsInt(bonus, 2);
}

bool IsValidDateTime(const DateTime& t) {
    DateTime parsed;
    return DateTime::Parse(t.ToIso(), &parsed);
}

}  // namespace

void Modules::LoadDataSave() {
    // Comes before the first LoadData call, so that both the reads and the saves made while
    // loading use this device's key.
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(Device::UniqueIdentifier());
    LoadScore();
    LoadStocks();
    LoadLevels();
    // Settings before the language: adopting the device language saves every setting, and must
    // write the player's values, not the static defaults.
    LoadSettings();
    LoadLanguage();
    MigrateVersion();
    LoadResumePoint();
    RollDay();
    LoadMissionsAndOnline();
}

DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
    // Read once, so parts that were never saved all come from the same moment, and so does the
    // fallback below.
    const DateTime now = Device::Now();
    const PreferenceStore& store = PreferenceStore::Shared();
    const DateTime saved{store.GetInt(firstSave + "Year", now.year),     store.GetInt(firstSave + "Month", now.month),
                         store.GetInt(firstSave + "Day", now.day),       store.GetInt(firstSave + "Hour", now.hour),
                         store.GetInt(firstSave + "Minute", now.minute), store.GetInt(firstSave + "Second", now.second)};
    if (IsValidDateTime(saved)) return saved;
    // These six integers have no twin, so an edited store can hold an impossible date.
    Debug::Log("Saved date " + firstSave + " is not a valid date; using the current time");
    return now;
}

}  // namespace kv
