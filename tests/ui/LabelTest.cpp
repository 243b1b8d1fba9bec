/*
 * Checks how text becomes pixels and where those pixels land. The first tests call LabelRasterizer
 * directly with coloured runs: since each run keeps its ink, the mean position of a colour tells
 * where that piece of text was drawn, without comparing whole pictures. The later ones put Text
 * components on a canvas and read the draw list, the bitmap and the raster count, which show when
 * a label is redrawn, how it is fitted and how it is aligned. Text does its fitting when the
 * bitmap is asked for, so sizes are read after Bitmap().
 */
#include "UiFixture.h"

#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/LabelRasterizer.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

// A face that cannot be found fails the test with the catalog's own message and gives null, so
// callers still check the pointer before using it.
std::shared_ptr<Font> FontFor(const char* code) {
    FontCatalog::Face face;
    const std::string error = FontCatalog::Find(code, FontCatalog::Slot::A, face);
    EXPECT_EQ(error, "");
    return error.empty() ? Font::Load(face.path, face.index) : nullptr;
}

// The mean x of the pixels whose colour is nearest to `c` (red or blue ink).
float InkCentre(const LabelBitmap& b, int channel) {
    // Averages the x of the pixels that are mostly opaque and strong in the given channel (0 red,
    // 2 blue). The alpha limit leaves out the faint edges of glyphs. The result is -1, which is no
    // column, when no pixel qualifies.
    double sum = 0, count = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Four bytes per pixel, row after row; the cast comes first so that the product is
            // computed in size_t.
            const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            if (p[3] > 128 && p[channel] > 200) {
                sum += x;
                ++count;
            }
        }
    return count > 0 ? static_cast<float>(sum / count) : -1.0f;
}

std::shared_ptr<LabelBitmap> Raster(const Font& font, const std::vector<RichText::Run>& runs, float wrap = 0) {
    LabelRasterizer::Settings s;
    s.pixelSize = 32;
    s.wrapWidth = wrap;
    return LabelRasterizer(font, s).Rasterize(runs);
}

// Pure inks: a red pixel has no blue and a blue one no red, so each passes the test of one channel
// only.
const Color kRed = Rgba(255, 0, 0), kBlue = Rgba(0, 0, 255);

// In the second picture the word before the digits is green, so it counts for neither centre and
// only the digits are compared.
TEST(LabelShaping, ArabicRunsRightToLeftAndKeepsNumbersLeftToRight) {
    auto arabic = FontFor("SA");
    ASSERT_TRUE(arabic);
    // Logical order: red word first, blue word second; in Arabic the first word is on the right.
    auto words = Raster(*arabic, {{"\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x89 ", kRed}, {"\xd9\x84\xd8\xb9\xd8\xa8\xd8\xa9", kBlue}});
    EXPECT_GT(InkCentre(*words, 0), InkCentre(*words, 2));
    // Digits inside Arabic read left to right: "5" (red) stays left of "0" (blue).
    auto number = Raster(*arabic, {{"\xd8\xb9\xd8\xaf\xd8\xaf ", Rgba(0, 255, 0)}, {"5", kRed}, {"0", kBlue}});
    EXPECT_LT(InkCentre(*number, 0), InkCentre(*number, 2));
}

TEST(LabelShaping, ArabicLettersJoin) {
    auto arabic = FontFor("SA");
    ASSERT_TRUE(arabic);
    LabelRasterizer::Settings s;
    s.pixelSize = 32;
    LabelRasterizer r(*arabic, s);
    const int isolated = r.Measure({{"\xd8\xa8", kRed}}).width;  // beh alone
    const int joined = r.Measure({{"\xd8\xa8\xd8\xa8\xd8\xa8\xd8\xa8", kRed}}).width;
    // Joined (initial, medial, final) forms are far narrower than four isolated letters.
    EXPECT_LT(joined, isolated * 4 * 3 / 4);
}

// The same measurement as for Arabic with the opposite result, which shows that the order comes
// from the text and not from the order of the runs.
TEST(LabelShaping, LatinReadsLeftToRight) {
    auto latin = FontFor("EN");
    ASSERT_TRUE(latin);
    auto b = Raster(*latin, {{"Rate ", kRed}, {"now", kBlue}});
    EXPECT_LT(InkCentre(*b, 0), InkCentre(*b, 2));
}

struct WrapCase {
    const char* code;
    const char* text;
    int minLines;
};

class LabelWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LabelWrapping, BreaksToTheWidthAndNeverLosesInk) {
    auto font = FontFor(GetParam().code);
    ASSERT_TRUE(font);
    LabelRasterizer::Settings s;
    s.pixelSize = 24;
    s.wrapWidth = 160;
    LabelRasterizer r(*font, s);
    const auto extent = r.Measure({{GetParam().text, kRed}});
    EXPECT_GE(extent.lines, GetParam().minLines);
    // The wrap width plus one glyph at the 24 pixel size, so at most 184.
    EXPECT_LE(extent.width, 160 + 24);  // a single over-long word may stick out by a glyph
    auto b = r.Rasterize({{GetParam().text, kRed}});
    EXPECT_GT(b->InkPixels(), 200);
}

// "Line one\nLine two" gets its two lines from the newline alone, while the last case needs three,
// so its first part must also wrap. The index in the name keeps the three EN cases apart, as test
// names must be unique: EN0, JP1, EN2, EN3.
INSTANTIATE_TEST_SUITE_P(Scripts, LabelWrapping,
                         ::testing::Values(WrapCase{"EN", "You can be the best! Hurry back and put your skills at test!", 3},
                                           WrapCase{"JP", "\xe3\x81\x82\xe3\x81\xaa\xe3\x81\x9f\xe3\x81\xaf\xe6\x9c\x80\xe9\xab\x98\xe3\x81\xae\xe3\x83\xa9\xe3\x83\xb3\xe3\x83\x8a\xe3\x83\xbc\xe3\x81\xab\xe3\x81\xaa\xe3\x82\x8c\xe3\x82\x8b\xef\xbc\x81", 2},
                                           WrapCase{"EN", "Line one\nLine two", 2},
                                           WrapCase{"EN", "One two three fourfivesix\nAge: 18", 3}),
                         [](const auto& info) { return std::string(info.param.code) + std::to_string(info.index); });

using TextLabelTest = UiFixture;

TEST_F(TextLabelTest, AnUnchangedLabelIsRasterisedOnce) {
    Text* label = Box(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {300, 60})->AddComponent<Text>();
    label->text = "Tap to play";
    DrawList list;
    // Five frames are built from the same label; only the first may rasterise it.
    for (int frame = 0; frame < 5; ++frame) Canvas::BuildDrawList(list);
    EXPECT_EQ(label->rasterCount(), 1);
    label->color.a = 0.5f;  // fading is a draw-time change
    Canvas::BuildDrawList(list);
    EXPECT_EQ(label->rasterCount(), 1);
    // The label is the last thing drawn, so its quad is the last command.
    EXPECT_FLOAT_EQ(list.commands().back().color.a, 0.5f);
    label->SetTint(Rgba(200, 200, 200, 128));  // a disabled button's tint colours the quad
    Canvas::BuildDrawList(list);
    EXPECT_EQ(label->rasterCount(), 1);
    EXPECT_NEAR(list.commands().back().color.r, 200.0f / 255.0f, 1e-4f);
    // Tint and label colour multiply: 0.5 times 128/255 gives an alpha of about 0.25.
    EXPECT_NEAR(list.commands().back().color.a, 0.5f * 128.0f / 255.0f, 1e-4f);
    label->text = "HERO";
    Canvas::BuildDrawList(list);
    EXPECT_EQ(label->rasterCount(), 2);
}

TEST_F(TextLabelTest, BestFitShrinksLongTextIntoItsRect) {
    Text* label = Box(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {200, 40})->AddComponent<Text>();
    label->text = "Lets you use HOVERBIKE at any time.";
    label->bestFit = true;
    label->minSize = 8;
    label->maxSize = 40;
    label->wrap = false;
    // Asking for the bitmap runs the fitting; appliedFontSize() is read only afterwards, here and
    // again for "OK".
    const LabelBitmap* b = label->Bitmap();
    const int longSize = label->appliedFontSize();
    EXPECT_GE(longSize, 8);
    EXPECT_LE(b->width, 200);
    EXPECT_LE(b->height, 40);
    label->text = "OK";
    label->Bitmap();
    EXPECT_GT(label->appliedFontSize(), longSize);  // short text grows back as far as the height allows
    EXPECT_LE(label->Bitmap()->height, 40);
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInsideTheRect) {
    GameObject* box = Box(canvas, "Label", {0, 0}, {0, 0}, {400, 100});
    // With anchor, position and pivot all at zero the rect covers exactly 0 to 400 and 0 to 100,
    // so the edges can be compared as plain numbers.
    box->GetComponent<RectTransform>()->pivot = {0, 0};
    Text* label = box->AddComponent<Text>();
    label->text = "Hi";
    struct Case {
        Text::Anchor anchor;
        bool left, bottom;
    };
    for (const Case c : {Case{Text::Anchor::UpperLeft, true, false}, Case{Text::Anchor::LowerRight, false, true}}) {
        label->alignment = c.anchor;
        DrawList list;
        Canvas::BuildDrawList(list);
        ASSERT_EQ(list.commands().size(), 1u);
        const UiRect& r = list.commands()[0].rect;
        // Each comparison works both ways: the quad must touch the edge it is aligned to and must
        // not touch the opposite one. y grows upward, so the upper anchor ends at 100.
        EXPECT_EQ(r.x == 0.0f, c.left);
        EXPECT_EQ(r.x + r.width == 400.0f, !c.left);
        EXPECT_EQ(r.y == 0.0f, c.bottom);
        EXPECT_EQ(r.y + r.height == 100.0f, !c.bottom);
    }
}

// An Arabic caption of a left-aligned row starts at the rect's right edge; a Latin one, or a
// centred Arabic one, stays where it was put.
TEST_F(TextLabelTest, ArabicRowsReadFromTheRightEdge) {
    GameObject* box = Box(canvas, "Label", {0, 0}, {0, 0}, {400, 100});
    box->GetComponent<RectTransform>()->pivot = {0, 0};
    Text* label = box->AddComponent<Text>();
    label->font = FontFor("SA");
    struct Case {
        const char* text;
        Text::Anchor anchor;
        float expectedLeftShare;  // where the quad starts: 0 at the left edge, 1 flush right
    };
    // The second case draws Latin text with the same Arabic font and stays at the left, so the
    // text decides the side, not the font.
    for (const Case c : {Case{"\xd8\xa7\xd9\x84\xd9\x84\xd8\xba\xd8\xa9", Text::Anchor::MiddleLeft, 1.0f},
                         Case{"SA", Text::Anchor::MiddleLeft, 0.0f},
                         Case{"\xd8\xa7\xd9\x84\xd9\x84\xd8\xba\xd8\xa9", Text::Anchor::MiddleCenter, 0.5f}}) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->alignment = c.anchor;
        DrawList list;
        Canvas::BuildDrawList(list);
        ASSERT_EQ(list.commands().size(), 1u);
        const UiRect& r = list.commands()[0].rect;
        // The share applies to the free space: a quad 100 wide has 300 left over, so a share of
        // 0.5 starts it at 150.
        EXPECT_NEAR(r.x, (400.0f - r.width) * c.expectedLeftShare, 0.01f);
    }
}

TEST_F(TextLabelTest, MarkupOffShowsAPlayerNameAsTyped) {
    Text* on = Box(canvas, "On", {0.5f, 0.5f}, {0, 0}, {400, 60})->AddComponent<Text>();
    Text* off = Box(canvas, "Off", {0.5f, 0.5f}, {0, 0}, {400, 60})->AddComponent<Text>();
    on->text = off->text = "<color=red>Bob</color>";
    off->richText = false;
    // With markup on only the three letters of "Bob" are drawn; with it off all 22 characters are.
    EXPECT_GT(off->Bitmap()->width, on->Bitmap()->width * 2);
}

TEST(FontLoading, AMissingFileIsAClearError) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 0, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace kv
