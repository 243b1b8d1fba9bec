/*
 * Builds one panel per supported language on a canvas, with the language's name in its slot A font
 * and a sample text in its slot B font, then checks that the texts really appear. One test works
 * without a display: it looks up each character in the font and counts ink in the label bitmaps.
 * The other paints the canvas in a window and looks for dark pixels where the draw list placed
 * each label. Language tables must be loaded before the rows are built, because the rows index
 * into them.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ContentPath.h"
#include "platform/core/Utf8.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "tests/support/CanvasSnapshot.h"

namespace kv {
namespace {

constexpr int kWidth = 720, kHeight = 1200;
const Color kInk = Rgba(28, 36, 64);


// Every drawn character of a label the font lacks, as "U+XXXX".
std::string MissingGlyphs(const Font& font, const std::string& text) {
    // Returns an empty string when nothing is missing, so a failed comparison prints the code
    // points themselves. A character that occurs twice is listed twice.
    std::ostringstream missing;
    // Parsing first drops colour tags, so only characters that get drawn are looked up. Spaces,
    // control characters and the two direction marks U+200E and U+200F draw nothing and are
    // skipped.
    for (const RichText::Run& run : RichText::Parse(text, kInk))
        for (char32_t c : Utf8::Decode(run.text))
            if (c > 0x20 && c != 0x200F && c != 0x200E && !font.HasGlyph(c)) missing << "U+" << std::hex << static_cast<uint32_t>(c) << ' ';
    return missing.str();
}

// Dark text pixels inside a canvas rect of the screenshot.
int InkInside(const std::vector<uint8_t>& rgba, const UiRect& r) {
    // Converts canvas units to pixels and flips y, since canvas y grows upwards while picture rows
    // run downwards. At scale 1.5, a rect with y 700 and height 20 covers rows 1200 - 1080 = 120
    // up to, but not including, 1200 - 1050 = 150.
    const float s = Canvas::ScaleFactor();
    int ink = 0;
    for (int y = static_cast<int>(kHeight - (r.y + r.height) * s); y < static_cast<int>(kHeight - r.y * s); ++y)
        for (int x = static_cast<int>(r.x * s); x < static_cast<int>((r.x + r.width) * s); ++x) {
            // Parts of a label beyond the picture are skipped, which keeps the index below in
            // range.
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            // A pixel is ink when its channels average below 110. kInk sums to 128 and counts, the
            // panel's 735 does not, but the blue background's 298 would, so a measured rect has to
            // stay on its panel.
            ink += (p[0] + p[1] + p[2]) < 3 * 110 ? 1 : 0;
        }
    return ink;
}

struct LanguageRow {
    std::string code;
    // Kept beside the labels so the tests can ask each font about its glyphs.
    std::shared_ptr<Font> fontA, fontB;
    Text* name = nullptr;
    Text* sample = nullptr;
};

class LanguageRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A load error is returned as text, and this assertion then ends SetUp before any row is
        // made.
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        Device::SetScreenSize(kWidth, kHeight);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* back = GameObject::Create("Background", canvas->transform());
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<Image>()->color = Rgba(38, 92, 168);
        for (int i = 0; i < AllLanguages::kLanguageCount; ++i) rows_.push_back(MakeRow(canvas, i));
    }

    LanguageRow MakeRow(GameObject* canvas, int i) {
        LanguageRow row;
        row.code = AllLanguages::listLangShort.at(static_cast<size_t>(i));
        FontCatalog::Face a, b;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // A failed lookup therefore carries on, and the first test checks both fonts before using
        // them.
        EXPECT_EQ(FontCatalog::Find(row.code, FontCatalog::Slot::A, a), "");
        EXPECT_EQ(FontCatalog::Find(row.code, FontCatalog::Slot::B, b), "");
        row.fontA = Font::Load(a.path, a.index);
        row.fontB = Font::Load(b.path, b.index);
        GameObject* panel = GameObject::Create("Row" + row.code, canvas->transform());
        // Rows are 62 high and 66 apart, leaving a gap of 4. Row 0 is centred 68 below the canvas
        // top and row 1 at 134.
        panel->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -68.0f - 66.0f * i}, {464, 62});
        Image* bg = panel->AddComponent<Image>();
        bg->sprite = ShapeSprites::RoundedPanel(14);
        bg->type = Image::Type::Sliced;
        bg->color = Rgba(250, 247, 238);
        row.name = Label(panel, {12, 0}, {112, 56}, row.fontA, 20, AllLanguages::listLanguage.at(static_cast<size_t>(i)));
        row.sample = Label(panel, {128, 0}, {326, 58}, row.fontB, 14, AllLanguages::playBonusContent.at(static_cast<size_t>(i)));
        row.sample->bestFit = true;
        row.sample->minSize = 8;
        row.sample->maxSize = 14;
        return row;
    }

    static Text* Label(GameObject* panel, Vector2 left, Vector2 size, std::shared_ptr<Font> font, int fontSize, const std::string& text) {
        GameObject* go = GameObject::Create("Label", panel->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->Place({0.0f, 0.5f}, left, size);
        // With the pivot at the middle left, the x passed in is the distance from the panel's left
        // edge to the label's: the name covers 12 to 124 and the sample starts at 128.
        rt->pivot = {0.0f, 0.5f};
        Text* t = go->AddComponent<Text>();
        t->font = std::move(font);
        t->fontSize = fontSize;
        t->color = kInk;
        t->text = text;
        t->alignment = Text::Anchor::MiddleLeft;
        return t;
    }

    // Declared before rows_, so it exists before SetUp creates objects and is destroyed only after
    // the rows have released their fonts.
    Engine engine_;
    std::vector<LanguageRow> rows_;
};

TEST_F(LanguageRenderTest, EveryLanguageDrawsInItsOwnFontWithNoMissingGlyphs) {
    for (const LanguageRow& row : rows_) {
        ASSERT_TRUE(row.fontA && row.fontB) << row.code;
        EXPECT_EQ(MissingGlyphs(*row.fontA, row.name->text), "") << row.code << " name";
        EXPECT_EQ(MissingGlyphs(*row.fontB, row.sample->text), "") << row.code << " sample";
        EXPECT_GT(row.name->Bitmap()->InkPixels(), 100) << row.code;
        EXPECT_GT(row.sample->Bitmap()->InkPixels(), 300) << row.code;
    }
}

TEST_F(LanguageRenderTest, TheScreenshotShowsInkInEveryLabel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    const test::CanvasSnapshot shot = test::PaintCanvases(kWidth, kHeight, "ui");
    ASSERT_TRUE(shot.window) << shot.error;
    ASSERT_TRUE(shot.painted) << shot.error;
    const std::vector<uint8_t>& pixels = shot.pixels;
    // Saved before the ink checks, so there is a picture to look at when one of them fails.
    ASSERT_TRUE(shot.window->SaveScreenshot("languages.png")) << IMG_GetError();

    for (const LanguageRow& row : rows_) {
        for (const Text* label : {row.name, row.sample}) {
            const DrawCommand* drawn = nullptr;
            // A command is tied to its label by the address of the bitmap. If several match, the
            // last one drawn is used.
            for (const DrawCommand& cmd : shot.frame.commands())
                if (cmd.label == const_cast<Text*>(label)->Bitmap()) drawn = &cmd;
            ASSERT_NE(drawn, nullptr) << row.code;
            EXPECT_GT(InkInside(pixels, drawn->rect), 60) << row.code << ": " << label->text;
        }
    }
}

}  // namespace
}  // namespace kv
