/*
 * Checks how text with colour tags is split into runs, each holding its text and its colour. A
 * table of cases compares complete run lists, covering nesting, tag case and malformed tags that
 * have to stay visible as text. A separate test calls the colour parser directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace kv {
namespace {

// The colour for text outside any tag. It differs from the tag colours used below, so a run that
// wrongly falls back to it is noticed.
const Color kBase = Rgba(10, 20, 30);

struct ParseCase {
    const char* name;
    const char* text;
    // When false, tags are kept as ordinary text.
    bool markup;
    std::vector<RichText::Run> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoColouredRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.text, kBase, c.markup), c.expected);
}

// A closing tag returns to the enclosing colour, so in Nested "c" is red again and not the base
// colour. An opening tag with an unknown colour opens nothing, so its closing tag also stays as
// text. Rejected tags join the text around them in one run, and tags with nothing between them
// yield no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "Tap to play", true, {{"Tap to play", kBase}}},
        ParseCase{"NamedColour", "<color=green>Rate</color> and review.", true,
                  {{"Rate", Rgba(0, 128, 0)}, {" and review.", kBase}}},
        ParseCase{"HexRgb", "a<color=#FF8000>b</color>c", true, {{"a", kBase}, {"b", Rgba(255, 128, 0)}, {"c", kBase}}},
        ParseCase{"HexRgba", "<color=#00ff0080>x</color>", true, {{"x", Rgba(0, 255, 0, 128)}}},
        ParseCase{"Nested", "<color=red>a<color=blue>b</color>c</color>", true,
                  {{"a", Rgba(255, 0, 0)}, {"b", Rgba(0, 0, 255)}, {"c", Rgba(255, 0, 0)}}},
        ParseCase{"CaseInsensitiveTag", "<COLOR=Orange>5000</COLOR>", true, {{"5000", Rgba(255, 165, 0)}}},
        ParseCase{"UnknownColourStaysText", "<color=nope>x</color>", true, {{"<color=nope>x</color>", kBase}}},
        ParseCase{"StrayCloseStaysText", "a</color>b", true, {{"a</color>b", kBase}}},
        ParseCase{"UnterminatedTagStaysText", "a<color=red", true, {{"a<color=red", kBase}}},
        ParseCase{"BadHexLengthStaysText", "<color=#12345>x</color>", true, {{"<color=#12345>x</color>", kBase}}},
        ParseCase{"LessThanInText", "1 < 2", true, {{"1 < 2", kBase}}},
        ParseCase{"MarkupOffShowsTags", "<color=red>Bob</color>", false, {{"<color=red>Bob</color>", kBase}}},
        ParseCase{"EmptyRunsDropped", "<color=red></color>x", true, {{"x", kBase}}},
        ParseCase{"ArabicInside", "<color=green>\xd9\x82\xd9\x8a\xd9\x91\xd9\x85</color>", true,
                  {{"\xd9\x82\xd9\x8a\xd9\x91\xd9\x85", Rgba(0, 128, 0)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextColor, ParsesNamesAndHexAndRejectsTheRest) {
    EXPECT_EQ(RichText::ParseColor("white"), Rgba(255, 255, 255));
    EXPECT_EQ(RichText::ParseColor("#000000"), Rgba(0, 0, 0));
    // Eight digits put alpha last; with six, the colour equals the three-argument Rgba.
    EXPECT_EQ(RichText::ParseColor("#abcdef12"), Rgba(0xab, 0xcd, 0xef, 0x12));
    // The length is right but g is not a hex digit.
    EXPECT_FALSE(RichText::ParseColor("#ggg000"));
    EXPECT_FALSE(RichText::ParseColor(""));
    // Begins with the known name "green", so a name has to match as a whole.
    EXPECT_FALSE(RichText::ParseColor("greenish"));
}

}  // namespace
}  // namespace kv
