/*
 * Runs RankingText::Parse over a table of server answers and compares the rows it keeps. An answer
 * holds one row per line, with name, avatar and score parted by semicolons, and each Case is one
 * run of the same test body.
 */
#include "online/RankingText.h"
#include "tests/online/RankingRowPrinter.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct Case {
    const char* what;
    std::string answer;
    std::vector<RankingRow> rows;
};

class RankingTextTest : public testing::TestWithParam<Case> {};

TEST_P(RankingTextTest, KeepsWellFormedRowsInRankOrder) {
    EXPECT_EQ(RankingText::Parse(GetParam().answer), GetParam().rows) << GetParam().what;
}

// The expected first row of the cases that vary what surrounds a good line.
const RankingRow kAnna{"Anna", "http://a.example/1.png", "900", 1};

// A rank is the line's place in the answer, counted from 1, and skipped lines use up a number too:
// with an empty second line, Cy on the third gets rank 3. The score stays text but has to be made
// of digits, and the one with 19 digits is refused for its length.
INSTANTIATE_TEST_SUITE_P(
    Answers, RankingTextTest,
    testing::Values(
        Case{"no list", "null", {}},
        Case{"empty answer", "", {}},
        Case{"one row", "Anna;http://a.example/1.png;900", {kAnna}},
        Case{"trailing line feed adds no row", "Anna;http://a.example/1.png;900\n", {kAnna}},
        Case{"extra parts ignored", "Anna;http://a.example/1.png;900;7;x", {kAnna}},
        Case{"rows in order", "Anna;http://a.example/1.png;900\nBo;Null;12", {kAnna, {"Bo", "Null", "12", 2}}},
        Case{"empty line keeps its place", "Anna;Null;9\n\nCy;Null;3", {{"Anna", "Null", "9", 1}, {"Cy", "Null", "3", 3}}},
        Case{"two parts skipped", "Anna;Null\nBo;Null;12", {{"Bo", "Null", "12", 2}}},
        Case{"no separator skipped", "garbage\nBo;Null;12", {{"Bo", "Null", "12", 2}}},
        Case{"score with letters skipped", "Anna;Null;9x\nBo;Null;12", {{"Bo", "Null", "12", 2}}},
        Case{"negative score skipped", "Anna;Null;-5", {}},
        Case{"empty score skipped", "Anna;Null;", {}},
        Case{"score too long skipped", "Anna;Null;1234567890123456789", {}},
        Case{"markup kept as text", "<color=red>X</color>;Null;1", {{"<color=red>X</color>", "Null", "1", 1}}},
        Case{"empty name kept", ";Null;1", {{"", "Null", "1", 1}}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kv
