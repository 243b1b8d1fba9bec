/*
 * Checks how AllLanguages::Load deals with damaged language files and with a folder other than the
 * shipped one. Each broken case damages a temporary LangFolder in one way and lists the parts its
 * error has to mention. The same cases run through two tests, one for the error text and one for
 * the tables kept after the failure. The tables are static, so the shipped files are loaded before
 * each broken case and once more after the test that loads altered ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/ContentPath.h"
#include "state/AllLanguages.h"
#include "tests/lang/LangFolder.h"

namespace kv {
namespace {

using nlohmann::json;
using test::LangFolder;

struct BrokenCase {
    const char* label;
    std::function<void(const LangFolder&)> breakIt;
    std::vector<std::string> mustName;  // every part the error has to mention
};

// Reads the file, lets the callback change the parsed document and writes it back. The result is
// still well-formed JSON, so the case that needs a syntax error uses WriteText instead.
void Edit(const LangFolder& folder, const std::string& file, const std::function<void(json&)>& change) {
    json doc = folder.Read(file);
    change(doc);
    folder.Write(file, doc);
}

// The numbers in the errors follow from the edits: erasing one of seven heroes leaves 6, adding to
// ten boards gives 11, and "entry 2" counts from zero, like the index set to null. In the
// duplicate case index 2 is FR, which then clashes with the RU at index 1.
const std::vector<BrokenCase> kBrokenCases = {
    {"missing table",
     [](const LangFolder& f) { Edit(f, "ru.json", [](json& d) { d.erase("menuPlay"); }); },
     {"ru.json", "\"menuPlay\"", "is missing", "language RU"}},
    {"extra table",
     [](const LangFolder& f) { Edit(f, "de.json", [](json& d) { d["menuPlayAgain"] = "NOCHMAL"; }); },
     {"de.json", "\"menuPlayAgain\"", "not a table", "language DE"}},
    {"table that is not a text",
     [](const LangFolder& f) { Edit(f, "jp.json", [](json& d) { d["menuShop"] = 5; }); },
     {"jp.json", "\"menuShop\"", "must be a text", "language JP"}},
    {"one hero description short",
     [](const LangFolder& f) { Edit(f, "kr.json", [](json& d) { d["heroInfoHero"].erase(6); }); },
     {"kr.json", "\"heroInfoHero\"", "has 6 entries, expected 7", "language KR"}},
    {"one board description too many",
     [](const LangFolder& f) { Edit(f, "vn.json", [](json& d) { d["heroInfoHoverboard"].push_back("Ván mới"); }); },
     {"vn.json", "\"heroInfoHoverboard\"", "has 11 entries, expected 10", "language VN"}},
    {"nested entry that is not a text",
     [](const LangFolder& f) { Edit(f, "sa.json", [](json& d) { d["otherNameItemBonus"][2] = nullptr; }); },
     {"sa.json", "\"otherNameItemBonus\"", "entry 2", "language SA"}},
    {"nested table that is not a list",
     [](const LangFolder& f) { Edit(f, "cn.json", [](json& d) { d["otherInfoItemBonus"] = "x"; }); },
     {"cn.json", "\"otherInfoItemBonus\"", "list", "language CN"}},
    {"language file missing", [](const LangFolder& f) { f.Remove("fr.json"); }, {"fr.json", "cannot be opened", "language FR"}},
    {"language file broken", [](const LangFolder& f) { f.WriteText("es.json", "{\"menuPlay\": "); }, {"es.json", "not valid JSON", "language ES"}},
    {"ten languages listed",
     [](const LangFolder& f) { Edit(f, "languages.json", [](json& d) { d["languages"].erase(10); }); },
     {"languages.json", "11 languages"}},
    {"language code twice",
     [](const LangFolder& f) { Edit(f, "languages.json", [](json& d) { d["languages"][2]["code"] = "RU"; }); },
     {"languages.json", "RU", "twice"}},
};

class AllLanguagesLoad : public ::testing::TestWithParam<BrokenCase> {
protected:
    // Gives each case a complete set of tables to start from. Without it, the test for kept tables
    // would have nothing known to compare with.
    void SetUp() override { ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), ""); }
};

TEST_P(AllLanguagesLoad, ErrorNamesTheTableLanguageAndFile) {
    LangFolder folder;
    GetParam().breakIt(folder);
    std::string error = AllLanguages::Load(folder.dir());
    ASSERT_FALSE(error.empty());
    for (const std::string& part : GetParam().mustName) EXPECT_NE(error.find(part), std::string::npos) << error;
}

TEST_P(AllLanguagesLoad, FailedLoadKeepsTheTablesItHad) {
    LangFolder folder;
    GetParam().breakIt(folder);
    // The load has to fail first; after a successful one the checks below would say nothing about
    // keeping the old tables.
    ASSERT_NE(AllLanguages::Load(folder.dir()), "");
    // Guards the access to menuPlay[0] in the next check, which would be undefined on an empty
    // table.
    ASSERT_EQ(AllLanguages::menuPlay.size(), 11u);
    EXPECT_EQ(AllLanguages::menuPlay[0], "PLAY");
    EXPECT_EQ(AllLanguages::listLangShort.size(), 11u);
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Broken, AllLanguagesLoad, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "missing table" becomes "missing_table". Labels must stay
                             // distinct after this replacement, because duplicate names are
                             // rejected.
                             std::string name = info.param.label;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(AllLanguagesLoadFolder, ReadsTheFolderItIsGiven) {
    LangFolder folder;
    // Changes one plain and one nested text, so both ways of storing a table are covered. PT is
    // language 5, hence the last index in the checks below, and 9 is the last of the ten boards.
    Edit(folder, "pt.json", [](json& d) {
        d["menuPlay"] = "BORA";
        d["heroInfoHoverboard"][9] = "Prancha nova";
    });
    ASSERT_EQ(AllLanguages::Load(folder.dir()), "");
    EXPECT_EQ(AllLanguages::menuPlay[5], "BORA");
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[9][5], "Prancha nova");
    // Puts the shipped texts back for whatever runs next, and shows that a second successful load
    // replaces the first.
    ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
    EXPECT_EQ(AllLanguages::menuPlay[5], "JOGAR");
}

}  // namespace
}  // namespace kv
