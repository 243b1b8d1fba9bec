/*
 * Checks the language files that ship with the game, after loading them once through
 * AllLanguages::Load. The tests treat each table as a list indexed by language, with English at
 * index 0 as the reference for the translations. They cover the shape of the tables, exact English
 * wording, texts left untranslated, colour markup, and texts that other code compares or splits
 * into lines. The loaded tables are static and the tests only read them, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "platform/core/ContentPath.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {

// Column of English in each table, matching "EN" at the front of listLangShort. Loops over
// translations start at 1 to skip it.
constexpr int kEnglish = 0;

class ShippedTables : public ::testing::Test {
protected:
    // Runs once for the whole suite rather than before each test. Load returns an error text, and
    // an empty one means success.
    static void SetUpTestSuite() { ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), ""); }
};

int Count(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// The position in these lists is the language index used for the tables, so swapping two entries
// would show the texts of one language under the name of another.
TEST_F(ShippedTables, LanguagesAreTheElevenInTheirFixedOrder) {
    const std::vector<std::string> codes = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    const std::vector<std::string> names = {"English", "Русский", "Français", "Deutsch", "Español", "Português",
                                            "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listSupport, std::vector<bool>(11, true));
    EXPECT_EQ(AllLanguages::gameName, "Karvolin - Multiplayer Runner");
}

TEST_F(ShippedTables, EveryTableHasANonEmptyTextPerLanguage) {
    const auto& tables = AllLanguages::TextTables();
    // Adding or removing a text table means changing this number. It is an ASSERT because front()
    // and back() below need a list that is not empty.
    ASSERT_EQ(tables.size(), 168u);
    EXPECT_EQ(tables.front().name, "menuWaitMoment");
    EXPECT_EQ(tables.back().name, "onlineYou");
    std::set<std::string_view> names;
    for (const auto& table : tables) {
        // insert() reports false in second when the name is already in the set, so a table
        // registered twice fails here.
        EXPECT_TRUE(names.insert(table.name).second) << table.name;
        // Stops the test on a wrong size, since the loop below indexes columns 0 to 10 without a
        // check.
        ASSERT_EQ(table.texts->size(), 11u) << table.name;
        for (size_t lang = 0; lang < 11; ++lang) EXPECT_FALSE((*table.texts)[lang].empty()) << table.name << " " << lang;
    }
    for (const auto& nested : AllLanguages::NestedTables()) {
        // Nested tables have one more level: first the item, such as a hero or a board, then the
        // language. The declared count has to agree with the items really loaded.
        ASSERT_EQ(nested.items->size(), static_cast<size_t>(nested.count)) << nested.name;
        for (const auto& item : *nested.items) {
            ASSERT_EQ(item.size(), 11u) << nested.name;
            for (const std::string& text : item) EXPECT_FALSE(text.empty()) << nested.name;
        }
    }
}

TEST_F(ShippedTables, EnglishTextsOtherScreensRelyOn) {
    // Holds pointers to the static tables, so the list names each table without copying its eleven
    // texts.
    const std::vector<std::pair<const std::vector<std::string>*, std::string>> cases = {
        {&AllLanguages::menuWaitMoment, "Wait a moment..."},
        {&AllLanguages::menuTapToPlay, "Tap to play"},
        {&AllLanguages::menuGetFree, "Get free Keys, Hoverboard"},
        {&AllLanguages::menuTopRun, "TOP RUN"},
        {&AllLanguages::menuHero, "HERO"},
        {&AllLanguages::menuShop, "SHOP"},
        {&AllLanguages::menuOnline, "ONLINE"},
        {&AllLanguages::menuPlay, "PLAY"},
        {&AllLanguages::menuMissions, "MISSIONS"},
        {&AllLanguages::menuChallenge, "CHALLENGE"},
        {&AllLanguages::menuOn, "On"},
        {&AllLanguages::menuOff, "Off"},
        {&AllLanguages::menuLow, "Low"},
        {&AllLanguages::menuMedium, "Medium"},
        {&AllLanguages::menuHigh, "High"},
        {&AllLanguages::menuLanguage, "LANGUAGE"},
        {&AllLanguages::menuRate, "REVIEW"},
        {&AllLanguages::menuButtonRate, "RATE"},
        {&AllLanguages::menuNoteRate, "<color=green>Rate</color> and review."},
        {&AllLanguages::menuPleaseWait, "Please wait!"},
        {&AllLanguages::menuClickView, "Click view"},
        {&AllLanguages::playBonus, "BONUS"},
        {&AllLanguages::playRoad, "ROAD"},
        {&AllLanguages::playYouWin, "YOU WIN"},
        {&AllLanguages::playYouLose, "YOU LOSE"},
        {&AllLanguages::playCoins, "coins"},
        {&AllLanguages::playBonusTitle, "BONUS"},
        {&AllLanguages::playBonusButton, "OKAY"},
        {&AllLanguages::playBonusContent,
         "You get <color=orange>5000</color> coins and unlock the <color=green>Viviredu DA</color> for the first time "
         "play."},
        {&AllLanguages::playHighScore, "HIGH SCORE"},
        {&AllLanguages::playSwipeLeft, "Swipe left"},
        {&AllLanguages::playSwipeRight, "Swipe right"},
        {&AllLanguages::playSwipeUp, "Swipe up"},
        {&AllLanguages::playSwipeDown, "Swipe down"},
        {&AllLanguages::playSaveMe, "Save me!"},
        {&AllLanguages::playGoHome, "HOME"},
        {&AllLanguages::playSetting, "SETTINGS"},
        {&AllLanguages::playStartIn, "Resume in"},
        {&AllLanguages::playKeyNeed, "NEED KEYS:"},
        {&AllLanguages::topNoName, "No name"},
        {&AllLanguages::topLoading, "Loading"},
        {&AllLanguages::shopNotEnough, "Not enough coin"},
        {&AllLanguages::shopMaxLevel, "Maximum level"},
        {&AllLanguages::shopMaxNumber, "Maximum number"},
        {&AllLanguages::shopDetailHeadstart, "Lets you use HOVERBIKE at any time."},
        {&AllLanguages::otherNewHighScore, "NEW HIGH SCORE"},
        {&AllLanguages::otherTapContinue, "Tap to continue"},
        {&AllLanguages::otherTapOpen, "Tap to open!"},
        {&AllLanguages::notifiContent, "You can be the best! Hurry back and put your skills at test!"},
    };
    for (const auto& [table, english] : cases) EXPECT_EQ((*table)[kEnglish], english);

    const std::vector<std::string> names = {"COIN PACKAGE", "KEY PACKAGE", "HOVERBOARD", "HEADSTART", "SCOREBOOSTER"};
    const std::vector<std::string> infos = {"You can use it to shop for items and upgrades.",
                                            "Helps you revive when you crash.",
                                            "Double-click to use when you are running.",
                                            "Lets you use HOVERBIKE at any time.", "Boost your score on the go."};
    // The index is the kind of bonus item, and both nested tables use the same order: kind 2 is
    // "HOVERBOARD" with the double-click hint.
    for (size_t kind = 0; kind < names.size(); ++kind) {
        EXPECT_EQ(AllLanguages::otherNameItemBonus[kind][kEnglish], names[kind]);
        EXPECT_EQ(AllLanguages::otherInfoItemBonus[kind][kEnglish], infos[kind]);
    }
}

// Compares the whole table with eleven copies of gameName, so a translated title in a single
// language fails.
TEST_F(ShippedTables, ReminderTitleIsTheGameNameInEveryLanguage) {
    EXPECT_EQ(AllLanguages::notifiTitle, std::vector<std::string>(11, AllLanguages::gameName));
}

// Words that are the same in English and in these languages (loanwords, the game's name). An entry
// that stops matching must leave the list, so it stays exact.
bool SameAsEnglishIsRight(std::string_view table, const std::string& code) {
    static const std::set<std::pair<std::string_view, std::string_view>> allowed = {
        {"menuMissions", "FR"},       {"menuShop", "DE"},           {"menuOnline", "DE"},
        {"menuOnline", "PT"},         {"heroHoverboard", "FR"},     {"heroHoverboard", "DE"},
        {"heroHoverboard", "ES"},     {"heroHoverboard", "PT"},     {"shopHoverboard", "FR"},
        {"shopHoverboard", "DE"},     {"shopHoverboard", "ES"},     {"shopHoverboard", "PT"},
        {"otherNameItemBonus", "FR"}, {"otherNameItemBonus", "DE"}, {"otherNameItemBonus", "ES"},
        {"otherNameItemBonus", "PT"}, {"onlineName", "DE"},         {"menuChallenge", "DE"},
    };
    // The lookup pair holds views of table and code, which outlive the call, so no strings are
    // copied.
    return table == "notifiTitle" || table == "menuGameName" || allowed.count({table, code}) > 0;
}

// Passes over texts that differ from English and demands an allow-list entry for the rest. For
// example, "SHOP" in the DE column of menuShop passes because that pair is listed, while the same
// text in the FR column would fail.
void ExpectTranslated(std::string_view table, const std::vector<std::string>& texts) {
    for (size_t lang = 1; lang < texts.size(); ++lang) {
        const std::string& code = AllLanguages::listLangShort[lang];
        if (texts[lang] != texts[kEnglish]) continue;
        EXPECT_TRUE(SameAsEnglishIsRight(table, code)) << table << " in " << code << " is still English: " << texts[lang];
    }
}

TEST_F(ShippedTables, NoLanguageIsLeftInEnglish) {
    for (const auto& table : AllLanguages::TextTables()) ExpectTranslated(table.name, *table.texts);
    for (const auto& nested : AllLanguages::NestedTables())
        for (const auto& item : *nested.items) ExpectTranslated(nested.name, item);
}

TEST_F(ShippedTables, AllowListHasNoStaleEntries) {
    // Tells whether a table still has a text equal to English in the given language. A plain table
    // gives its answer at once; for a nested table one matching item is enough. An unknown name
    // gives false, so a renamed table also fails the expectation below.
    auto sameSomewhere = [](std::string_view name, size_t lang) {
        for (const auto& table : AllLanguages::TextTables())
            if (table.name == name) return (*table.texts)[lang] == (*table.texts)[kEnglish];
        for (const auto& nested : AllLanguages::NestedTables())
            if (nested.name == name)
                for (const auto& item : *nested.items)
                    if (item[lang] == item[kEnglish]) return true;
        return false;
    };
    for (std::string_view name : {"menuMissions", "menuShop", "menuOnline", "heroHoverboard", "shopHoverboard",
                                  "otherNameItemBonus"})
        for (size_t lang = 1; lang < 11; ++lang) {
            // Pairs that are not on the allow list need no match, so only the listed ones are
            // checked.
            if (!SameAsEnglishIsRight(name, AllLanguages::listLangShort[lang])) continue;
            EXPECT_TRUE(sameSomewhere(name, lang)) << name << " " << AllLanguages::listLangShort[lang];
        }
}

// The colour markup in order, keeping a coloured number (the amounts must not be translated).
std::vector<std::string> Markup(const std::string& text) {
    static const std::regex tag("<color=([^>]*)>([^<]*)</color>");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        std::string inner = (*it)[2];
        // all_of is true for an empty range, so the check for an empty inner text keeps
        // "<color=red></color>" from counting as a number.
        bool number = !inner.empty() && std::all_of(inner.begin(), inner.end(), ::isdigit);
        out.push_back((*it)[1].str() + (number ? "=" + inner : ""));
    }
    return out;
}

TEST_F(ShippedTables, TranslationsKeepMarkupAndPlaceholders) {
    for (const auto& table : AllLanguages::TextTables()) {
        const auto& texts = *table.texts;
        for (size_t lang = 1; lang < 11; ++lang) {
            // Comparing the vectors also compares order, so a translation has to keep its coloured
            // parts in the same sequence as English.
            EXPECT_EQ(Markup(texts[lang]), Markup(texts[kEnglish])) << table.name << " " << lang;
            // A stray or half-written tag may not match the regex and would then leave Markup
            // unchanged, but it still adds a '<' to the count.
            EXPECT_EQ(Count(texts[lang], '<'), Count(texts[kEnglish], '<')) << table.name << " " << lang;
        }
    }
    // The win milestone title has its "?" replaced by the number of wins.
    for (const std::string& text : AllLanguages::playWinXTimes) EXPECT_EQ(Count(text, '?'), 1) << text;
}

TEST_F(ShippedTables, MissionButtonTellsAcceptFromCancelInAnyLanguage) {
    // The mission dialog decides what its button does by comparing its label with every cancel text.
    for (const std::string& accept : AllLanguages::menuApply)
        EXPECT_EQ(std::count(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end(), accept), 0) << accept;
}

// Splits at '\n' without dropping empty parts, so a text with n line breaks gives n + 1 lines. An
// empty text gives one empty line, which means front() on the result is valid.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Each round continues one character past the break it found, which leaves start at the
    // beginning of the last line when the search ends.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

TEST_F(ShippedTables, HeroAndBoardDescriptionsHaveTheirLines) {
    for (size_t hero = 0; hero < AllLanguages::heroInfoHero.size(); ++hero) {
        // name, sex, origin, age, height, weight, hobbies; the last three heroes have no sex or age
        size_t expected = hero < 4 ? 7 : 5;
        for (const std::string& text : AllLanguages::heroInfoHero[hero]) EXPECT_EQ(Lines(text).size(), expected) << text;
    }
    // The line count is the same for each board and language, so a translation that loses or gains
    // a line break fails here.
    for (const auto& board : AllLanguages::heroInfoHoverboard)
        for (const std::string& text : board) EXPECT_EQ(Lines(text).size(), 4u) << text;
}

TEST_F(ShippedTables, FirstBonusNamesTheBoardItUnlocks) {
    // The first-play bonus unlocks board "002", the second description.
    for (size_t lang = 0; lang < 11; ++lang) {
        // The first line of a board description is the board's name. The bonus text has to contain
        // exactly that name in green, in the same language; in English this is "Viviredu DA".
        // Renaming a board therefore means changing both texts.
        std::string board = Lines(AllLanguages::heroInfoHoverboard[1][lang]).front();
        EXPECT_NE(AllLanguages::playBonusContent[lang].find("<color=green>" + board + "</color>"), std::string::npos)
            << AllLanguages::listLangShort[lang];
    }
}

}  // namespace
}  // namespace kv
