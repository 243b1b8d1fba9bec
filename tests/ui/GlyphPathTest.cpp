// Labels of simple text composed from cached glyphs: the same picture as the font library's
// render of the whole string, nothing allocated once a counter's characters were seen, and the
// texts the glyph path cannot draw left to the full path.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/LabelRasterizer.h"
#include "platform/ui/Text.h"
#include "tests/support/MallocCounter.h"

namespace kv {
namespace {

std::shared_ptr<Font> FontFor(const char* code, FontCatalog::Slot slot = FontCatalog::Slot::A) {
    FontCatalog::Face face;
    return FontCatalog::Find(code, slot, face).empty() ? Font::Load(face.path, face.index) : nullptr;
}

struct Difference {
    int pixels = 0;   // pixels whose alpha differs at all
    int largest = 0;  // the largest difference of any channel
};

Difference Compare(const LabelBitmap& a, const LabelBitmap& b) {
    Difference d;
    for (size_t p = 0; p + 3 < a.rgba.size() && p + 3 < b.rgba.size(); p += 4) {
        int worst = 0;
        for (size_t k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a.rgba[p + k]) - int(b.rgba[p + k])));
        d.largest = std::max(d.largest, worst);
        d.pixels += worst > 0;
    }
    return d;
}

TEST(GlyphPath, ComposesTheSamePictureAsTheWholeStringRender) {
    std::vector<std::pair<const char*, std::shared_ptr<Font>>> fonts = {
        {"en A", Font::Default()}, {"en B", FontFor("EN", FontCatalog::Slot::B)}, {"ja A", FontFor("JP")}};
    // The first five, like a HUD's counters, compose at every size; the rest may hold kerned pairs or
    // ligatures, which take the whole-string render.
    constexpr size_t kCounters = 5;
    const char* texts[] = {"0", "1234567890", "x12", "98,765", "1:05.3", "Score: 98,765", "COINS 0417", "AVATAR Tokyo WAVE", "jump! (fly)",
                           "Wq j_f fi fl ff", "Ça été Łódź Ž", "  lead and trail  ", "Ty.Vo,AW'r\"k", "#%&@[]{}|~^`$"};
    const int sizes[] = {11, 16, 23, 32, 47};
    const Color inks[] = {Color(1.0f), Rgba(255, 200, 40)};
    int cases = 0, kerned = 0, differing = 0, largest = 0;
    for (const auto& [name, font] : fonts) {
        if (!font) continue;
        for (size_t t = 0; t < std::size(texts); ++t) {
            const char* text = texts[t];
            // The Japanese face lacks some Latin letters: those texts draw with a fallback face.
            if (!LabelRasterizer::IsSimple(text, *font)) {
                EXPECT_STREQ(name, "ja A") << "\"" << text << "\"";
                continue;
            }
            for (int size : sizes)
                for (const Color& ink : inks) {
                    LabelRasterizer::Settings s;
                    s.pixelSize = size;
                    LabelRasterizer r(*font, s);
                    const auto full = r.Rasterize({{text, ink}});
                    LabelBitmap composed;
                    const std::string what = std::string(name) + " " + std::to_string(size) + "px \"" + text + "\"";
                    if (!r.ComposeSimple(text, ink, composed)) {
                        EXPECT_GE(t, kCounters) << what << " should compose";
                        ++kerned;
                        continue;
                    }
                    ASSERT_EQ(composed.width, full->width) << what;
                    ASSERT_EQ(composed.height, full->height) << what;
                    LabelRasterizer::Extent e;
                    ASSERT_TRUE(r.MeasureSimple(text, &e));
                    EXPECT_EQ(e.width, full->width) << what;
                    const Difference d = Compare(composed, *full);
                    EXPECT_EQ(d.largest, 0) << what << ": " << d.pixels << " pixels differ";
                    ++cases;
                    differing += d.pixels > 0;
                    largest = std::max(largest, d.largest);
                }
        }
    }
        std::printf("%d cases composed (%d left to the full path), %d differ, largest channel difference %d\n", cases, kerned, differing, largest);
    EXPECT_GE(cases, 2 * static_cast<int>(kCounters * std::size(sizes) * std::size(inks)));
}

class GlyphLabel : public UiFixture {
protected:
    Text* Label(const std::string& text) {
        auto* label = Box(canvas, "Counter", {0.5f, 0.5f}, {0, 0}, {300, 60})->AddComponent<Text>();
        label->fontSize = 32;
        label->text = text;
        return label;
    }
};

// A score counter changing every frame: after its digits were seen once, a frame that makes it
// again allocates nothing and draws into the same bitmap, so its atlas space stays.
TEST_F(GlyphLabel, ACounterUpdatedEveryFrameAllocatesNothingAfterWarmUp) {
    constexpr int kFrames = 300;
    const auto value = [](int frame) { return std::to_string(1234567 + frame * 7); };
    test::MallocCounter::Start();
    Text* label = Label("0");
    ASSERT_NE(label->Bitmap(), nullptr);
    const uint64_t first = test::MallocCounter::Stop();
    // The counter sees what a first label costs, so the zero below means something.
    if (test::MallocCounter::Available()) {
        EXPECT_GT(first, 0u);
    }
    // A guide line beside it, longer than a short string holds, shown unchanged.
    Text* guide = Label("Tap the button to ride the board");
    ASSERT_NE(guide->Bitmap(), nullptr);
    // Warm-up: the values of the frames measured, so every pair of digits was seen once.
    for (int i = 0; i < kFrames; ++i) {
        label->text = value(i);
        ASSERT_NE(label->Bitmap(), nullptr);
    }
    const LabelBitmap* bitmap = label->Bitmap();
    const int made = label->rasterCount(), composed = label->glyphPathCount();
    const uint32_t revision = bitmap->revision;
    uint64_t allocations = 0;
    for (int i = 0; i < kFrames; ++i) {
        label->text = value((i + 1) % kFrames);  // same width: the digits are tabular
        test::MallocCounter::Start();
        const LabelBitmap* b = label->Bitmap();
        guide->Bitmap();
        allocations += test::MallocCounter::Stop();
        ASSERT_EQ(b, bitmap) << "frame " << i;
        ASSERT_GT(b->InkPixels(), 0);
    }
    if (test::MallocCounter::Available()) {
        EXPECT_EQ(allocations, 0u) << "over " << kFrames << " frames";
    }
    EXPECT_EQ(label->rasterCount() - made, kFrames);
    EXPECT_EQ(label->glyphPathCount() - composed, kFrames);
    EXPECT_EQ(guide->rasterCount(), 1);
    EXPECT_EQ(bitmap->revision - revision, static_cast<uint32_t>(kFrames));
    // Still the picture the whole-string render makes of the last value.
    LabelRasterizer::Settings s;
    s.pixelSize = static_cast<int>(std::lround(label->appliedFontSize() * Canvas::ScaleFactor()));
    const auto full = LabelRasterizer(*Font::Default(), s).Rasterize({{label->text, Color(1.0f)}});
    ASSERT_EQ(full->width, bitmap->width);
    EXPECT_EQ(Compare(*bitmap, *full).pixels, 0);
}

// Texts the glyph path cannot draw as the whole-string render would take the full path.
TEST_F(GlyphLabel, TextsThatNeedShapingFallbackFacesOrMarkupTakeTheFullPath) {
    struct Case {
        const char* text;
        bool composed;
    } cases[] = {
        {"4521", true},
        {"\xd9\x86\xd9\x82\xd8\xa7\xd8\xb7 45", false},  // Arabic: shaped, right to left
        {"Run \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x89", false},  // mixed direction
        {"\xe3\x82\xb9\xe3\x82\xb3\xe3\x82\xa2 12", false},  // Japanese: a fallback face, breaks anywhere
        {"<color=#ff0000>12</color>", false},  // markup colours the bitmap
        {"two\nlines", false},
        {"soft\xc2\xadhyphen", false},  // shaping hides it
        {"x\xcc\x81", false},  // a combining mark
        {"many words that wrap at the width of the rect", false},
    };
    for (const Case& c : cases) {
        Text* label = Label(c.text);
        ASSERT_NE(label->Bitmap(), nullptr) << c.text;
        EXPECT_EQ(label->glyphPathCount(), c.composed ? 1 : 0) << c.text;
        EXPECT_EQ(label->rasterCount(), 1) << c.text;
        EXPECT_GT(label->Bitmap()->InkPixels(), 0) << c.text;
    }
}

}  // namespace
}  // namespace kv
