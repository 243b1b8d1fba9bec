/*
 * Checks that the installed fonts can draw the game's texts. The first tests cover FontCatalog
 * itself: finding two faces per language, choosing a face inside a font collection, reporting
 * errors and listing characters a face lacks. The EveryLabel tests then load the shipped language
 * tables and run once per language, passing each text through Drawn, which turns it into what
 * appears on screen, and then to MissingCharacters. The results depend on the fonts installed on
 * the machine that runs them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/core/ContentPath.h"
#include "platform/ui/FontCatalog.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {

using Slot = FontCatalog::Slot;

TEST(FontCatalog, FindsTwoInstalledFacesForEveryLanguage) {
    for (std::string code : {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}) {
        FontCatalog::Face a, b;
        ASSERT_EQ(FontCatalog::Find(code, Slot::A, a), "") << code;
        ASSERT_EQ(FontCatalog::Find(code, Slot::B, b), "") << code;
        EXPECT_TRUE(std::filesystem::exists(a.path)) << a.path;
        EXPECT_TRUE(std::filesystem::exists(b.path)) << b.path;
        EXPECT_NE(a.path, b.path) << code;
    }
}

TEST(FontCatalog, CjkLanguagesGetTheirOwnFaceOfTheCollection) {
    FontCatalog::Face jp, kr, cn;
    ASSERT_EQ(FontCatalog::Find("JP", Slot::A, jp), "");
    ASSERT_EQ(FontCatalog::Find("KR", Slot::A, kr), "");
    ASSERT_EQ(FontCatalog::Find("CN", Slot::A, cn), "");
    // The three languages share one collection file, so only the index tells their faces apart.
    // Ignoring it would draw each of them with the same regional glyph shapes.
    EXPECT_EQ(jp.path, kr.path);
    EXPECT_NE(jp.index, kr.index);
    EXPECT_NE(kr.index, cn.index);
    EXPECT_NE(jp.index, cn.index);
}

TEST(FontCatalog, MissingFamilyIsAnErrorNamingIt) {
    // Filled with recognisable values, so the check on path shows that a failed search leaves the
    // caller's path alone.
    FontCatalog::Face face{"untouched", 7};
    std::string error = FontCatalog::Locate({"Noto Sans Klingon", "Bold", "en"}, face);
    EXPECT_NE(error.find("Noto Sans Klingon"), std::string::npos) << error;
    EXPECT_EQ(face.path, "untouched");
    // A family that exists but does not cover the language is not a match either.
    error = FontCatalog::Locate({"Noto Sans Arabic", "Bold", "ja"}, face);
    EXPECT_NE(error.find("Noto Sans Arabic"), std::string::npos) << error;
}

TEST(FontCatalog, UnknownLanguageCodeIsAnError) {
    FontCatalog::Face face;
    std::string error = FontCatalog::Find("XX", Slot::A, face);
    EXPECT_NE(error.find("XX"), std::string::npos) << error;
}

TEST(FontCatalog, MissingCharactersReportsWhatTheFaceCannotDraw) {
    FontCatalog::Face arabic, latin;
    ASSERT_EQ(FontCatalog::Find("SA", Slot::A, arabic), "");
    ASSERT_EQ(FontCatalog::Find("VN", Slot::A, latin), "");
    // Missing characters come back in the order they appear in the text. The space between the
    // words is not reported.
    EXPECT_EQ(FontCatalog::MissingCharacters(arabic, "عربى A?"), (std::vector<char32_t>{U'A', U'?'}));
    // The line break is not reported either, although a font has no glyph to draw for it.
    EXPECT_TRUE(FontCatalog::MissingCharacters(latin, "Tiếng Việt\nĐồng ý").empty());
    EXPECT_EQ(FontCatalog::MissingCharacters(latin, "日"), std::vector<char32_t>{U'日'});
    // The byte C3 opens a two-byte UTF-8 sequence that never continues. It is reported as the
    // replacement character U+FFFD, so damaged text does not pass unnoticed.
    EXPECT_EQ(FontCatalog::MissingCharacters(latin, "ok\xC3"), std::vector<char32_t>{U'\uFFFD'});
}

// What a label draws: the colour markup is not drawn and the win count replaces its "?".
std::string Drawn(std::string_view table, const std::string& text) {
    // Matches opening and closing tags alike, so "<color=green>Rate</color> and review." becomes
    // "Rate and review."
    static const std::regex markup("</?color[^>]*>");
    std::string drawn = std::regex_replace(text, markup, "");
    // Puts digits in place of the "?", so the font is tested for the number that players see.
    if (table == "playWinXTimes") drawn = std::regex_replace(drawn, std::regex("\\?"), "10");
    return drawn;
}

// Lists code points for the failure message, since the characters themselves may not show in a
// terminal. For example, 'A' gives " U+41", without padding zeros.
std::string Hex(const std::vector<char32_t>& chars) {
    std::string out;
    for (char32_t c : chars) out += " U+" + (std::stringstream() << std::hex << std::uppercase << uint32_t(c)).str();
    return out;
}

// The parameter is a language index, used both for listLangShort and as the column in the text
// tables.
class EveryLabel : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), ""); }

    void ExpectDrawable(const FontCatalog::Face& face, std::string_view table, const std::string& text) {
        auto missing = FontCatalog::MissingCharacters(face, Drawn(table, text));
        EXPECT_TRUE(missing.empty()) << table << " in " << AllLanguages::listLangShort[GetParam()] << " (" << face.path
                                     << ") lacks" << Hex(missing) << ": " << text;
    }
};

TEST_P(EveryLabel, IsCoveredByBothFontsOfItsLanguage) {
    const int lang = GetParam();
    const std::string& code = AllLanguages::listLangShort[lang];
    for (Slot slot : {Slot::A, Slot::B}) {
        FontCatalog::Face face;
        // Ends the test if no face is found, as the checks below would otherwise run on an empty
        // one.
        ASSERT_EQ(FontCatalog::Find(code, slot, face), "");
        for (const auto& table : AllLanguages::TextTables()) {
            // The reminder title is drawn by the desktop's notifications, not by a label.
            if (table.name == "notifiTitle") continue;
            ExpectDrawable(face, table.name, (*table.texts)[lang]);
        }
        for (const auto& nested : AllLanguages::NestedTables())
            for (const auto& item : *nested.items) ExpectDrawable(face, nested.name, item[lang]);
    }
    // The language list draws each name in font A of its own language.
    FontCatalog::Face a;
    ASSERT_EQ(FontCatalog::Find(code, Slot::A, a), "");
    ExpectDrawable(a, "listLanguage", AllLanguages::listLanguage[lang]);
}

// Range leaves out its end, so this covers 0 to kLanguageCount - 1. The parameters are created
// before SetUpTestSuite loads the tables, which is why they come from a constant and not from the
// size of listLangShort.
INSTANTIATE_TEST_SUITE_P(Languages, EveryLabel, ::testing::Range(0, AllLanguages::kLanguageCount),
                         [](const auto& info) { return "lang" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
