/*
 * Loads the game's texts from languages.json and one JSON file per language into the static tables
 * of AllLanguages. Load reads and checks everything into a Staged value first and moves it into
 * the class at the end, so a failed load leaves the earlier texts in place. Errors are passed up
 * as text, with an empty string for success. kFlat and kNested tie each JSON key to its table and
 * drive the reading, the check for unknown keys, the commit and the lists that TextTables and
 * NestedTables give out. A language's index throughout is its position in languages.json.
 */
#include "state/AllLanguages.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace kv {

namespace {

using Texts = std::vector<std::string>;
using Nested = std::vector<Texts>;
using nlohmann::json;

// Ties a JSON key to a static table with one text per language. The name is a view of a string
// literal, which lives as long as the program.
struct FlatEntry {
    std::string_view name;
    Texts* texts;
};

// A table of several items, indexed as [item][language]. count is the exact number of texts each
// language file must give for it.
struct NestedEntry {
    std::string_view name;
    Nested* items;
    int count;
};

// A row here makes its key required in every language file, and a key with no row here or in
// kNested is refused, so a text is added or removed together with the files. Positions count as
// well: staged.flat[t] belongs to kFlat[t]. The rows store only the addresses of the static
// tables, so it doesn't matter whether those are filled yet.
const std::vector<FlatEntry> kFlat = {
    {"menuWaitMoment", &AllLanguages::menuWaitMoment},
    {"menuTapToPlay", &AllLanguages::menuTapToPlay},
    {"menuGetFree", &AllLanguages::menuGetFree},
    {"menuOn", &AllLanguages::menuOn},
    {"menuOff", &AllLanguages::menuOff},
    {"menuLow", &AllLanguages::menuLow},
    {"menuMedium", &AllLanguages::menuMedium},
    {"menuHigh", &AllLanguages::menuHigh},
    {"menuFriend", &AllLanguages::menuFriend},
    {"menuCountry", &AllLanguages::menuCountry},
    {"menuApply", &AllLanguages::menuApply},
    {"menuCancel", &AllLanguages::menuCancel},
    {"menuUpVideo", &AllLanguages::menuUpVideo},
    {"menuMissions", &AllLanguages::menuMissions},
    {"menuChallenge", &AllLanguages::menuChallenge},
    {"menuTitleMissions", &AllLanguages::menuTitleMissions},
    {"menuTitleChallenge", &AllLanguages::menuTitleChallenge},
    {"menuNoMissions", &AllLanguages::menuNoMissions},
    {"menuNoChallenge", &AllLanguages::menuNoChallenge},
    {"menuNoteMissions", &AllLanguages::menuNoteMissions},
    {"menuNoteChallenge", &AllLanguages::menuNoteChallenge},
    {"menuTopRun", &AllLanguages::menuTopRun},
    {"menuHero", &AllLanguages::menuHero},
    {"menuShop", &AllLanguages::menuShop},
    {"menuOnline", &AllLanguages::menuOnline},
    {"menuPlay", &AllLanguages::menuPlay},
    {"menuGetHoverboard", &AllLanguages::menuGetHoverboard},
    {"menuGetKeys", &AllLanguages::menuGetKeys},
    {"menuFindOpponents", &AllLanguages::menuFindOpponents},
    {"menuRate", &AllLanguages::menuRate},
    {"menuButtonRate", &AllLanguages::menuButtonRate},
    {"menuNoteRate", &AllLanguages::menuNoteRate},
    {"menuNoteHoverboard", &AllLanguages::menuNoteHoverboard},
    {"menuNoteKeys", &AllLanguages::menuNoteKeys},
    {"menuPleaseWait", &AllLanguages::menuPleaseWait},
    {"menuClickView", &AllLanguages::menuClickView},
    {"menuSetting", &AllLanguages::menuSetting},
    {"menuLanguage", &AllLanguages::menuLanguage},
    {"menuBGMusic", &AllLanguages::menuBGMusic},
    {"menuActionSound", &AllLanguages::menuActionSound},
    {"menuLevelEffect", &AllLanguages::menuLevelEffect},
    {"menuSkyEffect", &AllLanguages::menuSkyEffect},
    {"menuSensitivity", &AllLanguages::menuSensitivity},
    {"menuCompititor", &AllLanguages::menuCompititor},
    {"menuCurvedWorld", &AllLanguages::menuCurvedWorld},
    {"menuPrivacyPolicy", &AllLanguages::menuPrivacyPolicy},
    {"menuQuitGame", &AllLanguages::menuQuitGame},
    {"playBonus", &AllLanguages::playBonus},
    {"playRoad", &AllLanguages::playRoad},
    {"playWinTop", &AllLanguages::playWinTop},
    {"playLoseTop", &AllLanguages::playLoseTop},
    {"playWinDown", &AllLanguages::playWinDown},
    {"playLoseDown", &AllLanguages::playLoseDown},
    {"playYouWin", &AllLanguages::playYouWin},
    {"playYouLose", &AllLanguages::playYouLose},
    {"playCoins", &AllLanguages::playCoins},
    {"playWinXTimes", &AllLanguages::playWinXTimes},
    {"playBonusTitle", &AllLanguages::playBonusTitle},
    {"playBonusButton", &AllLanguages::playBonusButton},
    {"playBonusContent", &AllLanguages::playBonusContent},
    {"playHighScore", &AllLanguages::playHighScore},
    {"playSwipeLeft", &AllLanguages::playSwipeLeft},
    {"playSwipeRight", &AllLanguages::playSwipeRight},
    {"playSwipeUp", &AllLanguages::playSwipeUp},
    {"playSwipeDown", &AllLanguages::playSwipeDown},
    {"playUseHoverboard", &AllLanguages::playUseHoverboard},
    {"playUseHoverbike", &AllLanguages::playUseHoverbike},
    {"playBeginMove", &AllLanguages::playBeginMove},
    {"playSaveMe", &AllLanguages::playSaveMe},
    {"playSetting", &AllLanguages::playSetting},
    {"playGoHome", &AllLanguages::playGoHome},
    {"playStartIn", &AllLanguages::playStartIn},
    {"playPaused", &AllLanguages::playPaused},
    {"playResume", &AllLanguages::playResume},
    {"playKeyNeed", &AllLanguages::playKeyNeed},
    {"heroCharacters", &AllLanguages::heroCharacters},
    {"heroHoverboard", &AllLanguages::heroHoverboard},
    {"heroNotEnough", &AllLanguages::heroNotEnough},
    {"heroSelected", &AllLanguages::heroSelected},
    {"heroUnlocked", &AllLanguages::heroUnlocked},
    {"topScore", &AllLanguages::topScore},
    {"topNoName", &AllLanguages::topNoName},
    {"topDoubleCoin", &AllLanguages::topDoubleCoin},
    {"topLoading", &AllLanguages::topLoading},
    {"topTopFriend", &AllLanguages::topTopFriend},
    {"topTopCountry", &AllLanguages::topTopCountry},
    {"topTopWorld", &AllLanguages::topTopWorld},
    {"topTopMultiplayer", &AllLanguages::topTopMultiplayer},
    {"topLoginFacebook", &AllLanguages::topLoginFacebook},
    {"topNoteGetStart", &AllLanguages::topNoteGetStart},
    {"topNoteGetEnd", &AllLanguages::topNoteGetEnd},
    {"shopButtonBuy", &AllLanguages::shopButtonBuy},
    {"shopBuyItem", &AllLanguages::shopBuyItem},
    {"shopUpgrades", &AllLanguages::shopUpgrades},
    {"shopSingleUse", &AllLanguages::shopSingleUse},
    {"shopTotal", &AllLanguages::shopTotal},
    {"shopUseRight", &AllLanguages::shopUseRight},
    {"shopNotEnough", &AllLanguages::shopNotEnough},
    {"shopMaxLevel", &AllLanguages::shopMaxLevel},
    {"shopMaxNumber", &AllLanguages::shopMaxNumber},
    {"shopHoverboard", &AllLanguages::shopHoverboard},
    {"shopChestBox", &AllLanguages::shopChestBox},
    {"shopHeadStart", &AllLanguages::shopHeadStart},
    {"shopScoreBooster", &AllLanguages::shopScoreBooster},
    {"shopJetpack", &AllLanguages::shopJetpack},
    {"shopSneaker", &AllLanguages::shopSneaker},
    {"shopCoinMagnet", &AllLanguages::shopCoinMagnet},
    {"shop2xMultiplier", &AllLanguages::shop2xMultiplier},
    {"shopHoverbike", &AllLanguages::shopHoverbike},
    {"shopDetailUpgrades", &AllLanguages::shopDetailUpgrades},
    {"shopDetailHoverboard", &AllLanguages::shopDetailHoverboard},
    {"shopDetailChestbox", &AllLanguages::shopDetailChestbox},
    {"shopDetailHeadstart", &AllLanguages::shopDetailHeadstart},
    {"shopDetailScoreBooster", &AllLanguages::shopDetailScoreBooster},
    {"otherNewHighScore", &AllLanguages::otherNewHighScore},
    {"otherTapContinue", &AllLanguages::otherTapContinue},
    {"otherTapOpen", &AllLanguages::otherTapOpen},
    {"videoShareTitle", &AllLanguages::videoShareTitle},
    {"videoPlay", &AllLanguages::videoPlay},
    {"videoOpenFolder", &AllLanguages::videoOpenFolder},
    {"videoCopyPath", &AllLanguages::videoCopyPath},
    {"videoStopped", &AllLanguages::videoStopped},
    {"notifiTitle", &AllLanguages::notifiTitle},
    {"notifiContent", &AllLanguages::notifiContent},
    {"menuGameName", &AllLanguages::menuGameName},
    {"menuSubtitle", &AllLanguages::menuSubtitle},
    {"menuTournament", &AllLanguages::menuTournament},
    {"menuLeaderboard", &AllLanguages::menuLeaderboard},
    {"gateNote", &AllLanguages::gateNote},
    {"gateWatch", &AllLanguages::gateWatch},
    {"promoNote", &AllLanguages::promoNote},
    {"promoRewardNote", &AllLanguages::promoRewardNote},
    {"promoShopTitle", &AllLanguages::promoShopTitle},
    {"promoShopBody", &AllLanguages::promoShopBody},
    {"promoHeroTitle", &AllLanguages::promoHeroTitle},
    {"promoHeroBody", &AllLanguages::promoHeroBody},
    {"promoOnlineTitle", &AllLanguages::promoOnlineTitle},
    {"promoOnlineBody", &AllLanguages::promoOnlineBody},
    {"promoMissionsTitle", &AllLanguages::promoMissionsTitle},
    {"promoMissionsBody", &AllLanguages::promoMissionsBody},
    {"promoTournamentTitle", &AllLanguages::promoTournamentTitle},
    {"promoTournamentBody", &AllLanguages::promoTournamentBody},
    {"accountNameTitle", &AllLanguages::accountNameTitle},
    {"accountNameHint", &AllLanguages::accountNameHint},
    {"accountEmailHint", &AllLanguages::accountEmailHint},
    {"accountPasswordHint", &AllLanguages::accountPasswordHint},
    {"accountSubmit", &AllLanguages::accountSubmit},
    {"accountNameTaken", &AllLanguages::accountNameTaken},
    {"accountEmailTitle", &AllLanguages::accountEmailTitle},
    {"accountEmailButton", &AllLanguages::accountEmailButton},
    {"accountLogin", &AllLanguages::accountLogin},
    {"accountRegister", &AllLanguages::accountRegister},
    {"accountReset", &AllLanguages::accountReset},
    {"accountPasswordShort", &AllLanguages::accountPasswordShort},
    {"accountResetSent", &AllLanguages::accountResetSent},
    {"accountGameStarted", &AllLanguages::accountGameStarted},
    {"accountUnavailable", &AllLanguages::accountUnavailable},
    {"accountServiceDown", &AllLanguages::accountServiceDown},
    {"accountRetry", &AllLanguages::accountRetry},
    {"leaderboardTitle", &AllLanguages::leaderboardTitle},
    {"leaderboardEmpty", &AllLanguages::leaderboardEmpty},
    {"tournamentGamesLeft", &AllLanguages::tournamentGamesLeft},
    {"tournamentNoGames", &AllLanguages::tournamentNoGames},
    {"onlineName", &AllLanguages::onlineName},
    {"onlineRoom", &AllLanguages::onlineRoom},
    {"onlineCreate", &AllLanguages::onlineCreate},
    {"onlineRandom", &AllLanguages::onlineRandom},
    {"onlineYou", &AllLanguages::onlineYou},
};

// The same contract for keys whose value is a list of texts. The two ItemBonus tables share one
// count, so their lists must be equally long.
const std::vector<NestedEntry> kNested = {
    {"heroInfoHero", &AllLanguages::heroInfoHero, AllLanguages::kHeroCount},
    {"heroInfoHoverboard", &AllLanguages::heroInfoHoverboard, AllLanguages::kHoverboardCount},
    {"otherNameItemBonus", &AllLanguages::otherNameItemBonus, AllLanguages::kItemBonusCount},
    {"otherInfoItemBonus", &AllLanguages::otherInfoItemBonus, AllLanguages::kItemBonusCount},
};

// One entry of languages.json. The code also gives the name of the translation file, through
// FileName.
struct Language {
    std::string code;
    std::string name;
    bool supported = true;
};

// Everything one Load reads, committed to the class only when all of it is valid.
struct Staged {
    std::string gameName;
    std::vector<Language> languages;
    // Indexed [t][language], with t the position in kFlat.
    std::vector<Texts> flat;
    // Indexed [n][item][language], with n the position in kNested.
    std::vector<Nested> nested;
};

// Answers an empty string on success, or else a message that begins with the path. A syntax error
// is caught here and becomes such a message, and out keeps its old value when the file can't be
// opened or parsed.
std::string ReadJson(const std::string& path, json& out) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be opened";
    try {
        out = json::parse(in);
    } catch (const json::parse_error& e) {
        return path + ": not valid JSON (" + e.what() + ")";
    }
    return "";
}

// The index in the messages counts from 0, so "language 2" is the third entry of the list. out is
// written only after all three fields have passed.
std::string ReadLanguage(const json& entry, size_t index, const std::string& path, Language& out) {
    const std::string where = path + ": language " + std::to_string(index);
    if (!entry.is_object()) return where + " must be an object";
    auto code = entry.find("code");
    auto name = entry.find("name");
    auto supported = entry.find("supported");
    // The type is tested before get, which throws on a value that isn't a string. An empty code is
    // refused, as it would lead to a file named just ".json"; an empty name is let through.
    if (code == entry.end() || !code->is_string() || code->get<std::string>().empty())
        return where + " needs a \"code\" text";
    if (name == entry.end() || !name->is_string()) return where + " needs a \"name\" text";
    if (supported == entry.end() || !supported->is_boolean()) return where + " needs a \"supported\" flag";
    out = {code->get<std::string>(), name->get<std::string>(), supported->get<bool>()};
    return "";
}

// Fills the game name and the languages of staged, and has to run before ReadTranslation, which
// takes each code from there.
std::string ReadLanguageList(const std::string& dir, Staged& staged) {
    const std::string path = dir + "/languages.json";
    json doc;
    if (std::string error = ReadJson(path, doc); !error.empty()) return error;
    if (!doc.is_object()) return path + ": must be an object";
    auto name = doc.find("gameName");
    if (name == doc.end() || !name->is_string()) return path + ": needs a \"gameName\" text";
    staged.gameName = name->get<std::string>();
    auto list = doc.find("languages");
    // The number must match exactly because Load gives each table kLanguageCount places and then
    // uses positions in this list as indexes into them.
    if (list == doc.end() || !list->is_array() || list->size() != AllLanguages::kLanguageCount)
        return path + ": \"languages\" must list " + std::to_string(AllLanguages::kLanguageCount) + " languages";
    for (size_t i = 0; i < list->size(); ++i) {
        Language language;
        if (std::string error = ReadLanguage((*list)[i], i, path, language); !error.empty()) return error;
        // The code is the saved form of the choice, so two languages cannot share one.
        for (const Language& earlier : staged.languages)
            if (earlier.code == language.code) return path + ": language code " + language.code + " appears twice";
        // The order of the file is kept, and from here on the position is the language's index in
        // all tables.
        staged.languages.push_back(language);
    }
    return "";
}

// Only the file name is lowered, so the code "pt-BR" is read from "pt-br.json" while its saved
// form stays "pt-BR". The lambda takes an unsigned char because tolower is undefined for negative
// values, which bytes above 127 can be as plain char.
std::string FileName(const std::string& code) {
    std::string name = code;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name + ".json";
}

// Looks through both lists, as flat and nested tables share the top level of a language file.
bool IsKnownTable(std::string_view name) {
    auto flat = std::find_if(kFlat.begin(), kFlat.end(), [&](const FlatEntry& e) { return e.name == name; });
    auto nested = std::find_if(kNested.begin(), kNested.end(), [&](const NestedEntry& e) { return e.name == name; });
    return flat != kFlat.end() || nested != kNested.end();
}

// The part of every table error that says where: the file, the table and the language.
std::string TableError(const std::string& path, std::string_view table, const std::string& code,
                       const std::string& what) {
    return path + ": table \"" + std::string(table) + "\" " + what + " (language " + code + ")";
}

// Fills one language's column of a nested table, whose places Load has already made. Texts before
// a bad entry are written by the time it is found, but they go only into the staged copy, which a
// failed load drops.
std::string ReadNested(const json& doc, const NestedEntry& entry, size_t language, const std::string& path,
                       const std::string& code, Nested& items) {
    auto found = doc.find(std::string(entry.name));
    if (found == doc.end()) return TableError(path, entry.name, code, "is missing");
    if (!found->is_array()) return TableError(path, entry.name, code, "must be a list of texts");
    // Tested before the loop, since a longer list would write past the end of items and a shorter
    // one would leave empty texts.
    if (found->size() != static_cast<size_t>(entry.count))
        return TableError(path, entry.name, code,
                          "has " + std::to_string(found->size()) + " entries, expected " + std::to_string(entry.count));
    for (size_t item = 0; item < found->size(); ++item) {
        if (!(*found)[item].is_string())
            return TableError(path, entry.name, code, "entry " + std::to_string(item) + " must be a text");
        items[item][language] = (*found)[item].get<std::string>();
    }
    return "";
}

// Reads one language's file into its column of every staged table. The tables must have their full
// size by now, because texts are stored by index and nothing is appended.
std::string ReadTranslation(const std::string& dir, size_t language, Staged& staged) {
    const std::string& code = staged.languages[language].code;
    const std::string path = dir + "/" + FileName(code);
    json doc;
    if (std::string error = ReadJson(path, doc); !error.empty()) return error + " (language " + code + ")";
    if (!doc.is_object()) return path + ": must be an object of tables (language " + code + ")";
    // Unknown keys are looked for before missing ones, so a misspelt "menuOnn" is reported under
    // that name and not as a missing "menuOn".
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!IsKnownTable(it.key())) return TableError(path, it.key(), code, "is not a table of the game");
    for (size_t t = 0; t < kFlat.size(); ++t) {
        auto found = doc.find(std::string(kFlat[t].name));
        if (found == doc.end()) return TableError(path, kFlat[t].name, code, "is missing");
        // Any string passes, an empty one included; a number, a list or null is refused here,
        // before get could throw on it.
        if (!found->is_string()) return TableError(path, kFlat[t].name, code, "must be a text");
        staged.flat[t][language] = found->get<std::string>();
    }
    for (size_t n = 0; n < kNested.size(); ++n)
        if (std::string error = ReadNested(doc, kNested[n], language, path, code, staged.nested[n]); !error.empty())
            return error;
    return "";
}

// Checks nothing itself and relies on Load to call it only with a complete staged value. The texts
// are moved, so staged is used up afterwards.
void Commit(Staged& staged) {
    AllLanguages::gameName = std::move(staged.gameName);
    // Cleared first so that a second load replaces the languages and doesn't append to them. The
    // three lists then grow together, and one index means the same language in each.
    AllLanguages::listLangShort.clear();
    AllLanguages::listLanguage.clear();
    AllLanguages::listSupport.clear();
    for (const Language& language : staged.languages) {
        AllLanguages::listLangShort.push_back(language.code);
        AllLanguages::listLanguage.push_back(language.name);
        AllLanguages::listSupport.push_back(language.supported);
    }
    // The table objects stay where they are and only their contents are replaced. Pointers to a
    // table remain good after another load, but references to single texts in it do not.
    for (size_t t = 0; t < kFlat.size(); ++t) *kFlat[t].texts = std::move(staged.flat[t]);
    for (size_t n = 0; n < kNested.size(); ++n) *kNested[n].items = std::move(staged.nested[n]);
}

}  // namespace

// Goes from the language list to the empty tables, then the translations and last the commit. Each
// step needs the one before it, and the first error ends the load with its message.
std::string AllLanguages::Load(const std::string& dir) {
    Staged staged;
    if (std::string error = ReadLanguageList(dir, staged); !error.empty()) return error;
    // Each flat table starts with kLanguageCount empty texts, one for each language to be stored
    // by index.
    staged.flat.assign(kFlat.size(), Texts(kLanguageCount));
    // Builds a table of entry.count items, each with kLanguageCount empty texts, in the order of
    // kNested.
    for (const NestedEntry& entry : kNested) staged.nested.emplace_back(entry.count, Texts(kLanguageCount));
    for (size_t language = 0; language < staged.languages.size(); ++language)
        if (std::string error = ReadTranslation(dir, language, staged); !error.empty()) return error;
    // Up to here nothing in the class has changed, and no check comes after it.
    Commit(staged);
    return "";
}

// The list is built on the first call and kept, in the order of kFlat. It holds pointers to the
// live tables, so texts from a later Load show through it without building it again.
const std::vector<AllLanguages::TextTable>& AllLanguages::TextTables() {
    static const std::vector<TextTable> tables = [] {
        std::vector<TextTable> out;
        for (const FlatEntry& entry : kFlat) out.push_back({entry.name, entry.texts});
        return out;
    }();
    return tables;
}

// Built once like TextTables, from kNested, with each table's item count beside its pointer.
const std::vector<AllLanguages::NestedTable>& AllLanguages::NestedTables() {
    static const std::vector<NestedTable> tables = [] {
        std::vector<NestedTable> out;
        for (const NestedEntry& entry : kNested) out.push_back({entry.name, entry.items, entry.count});
        return out;
    }();
    return tables;
}

}  // namespace kv
