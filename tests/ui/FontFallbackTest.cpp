#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/LabelRasterizer.h"

namespace kv {
namespace {

std::shared_ptr<Font> FontFor(const char* code) {
    FontCatalog::Face face;
    return FontCatalog::Find(code, FontCatalog::Slot::A, face).empty() ? Font::Load(face.path, face.index) : nullptr;
}

std::shared_ptr<LabelBitmap> Raster(const Font& font, const char* utf8) {
    LabelRasterizer::Settings s;
    s.pixelSize = 32;
    return LabelRasterizer(font, s).Rasterize({{utf8, Color(1.0f)}});
}

long Ink(const LabelBitmap& b) {
    long sum = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) sum += b.rgba[i];
    return sum;
}

class FontFallback : public ::testing::Test {
protected:
    void SetUp() override {
        arabic = FontFor("SA");
        latin = Font::Default();
        ASSERT_TRUE(arabic && latin);
    }
    std::shared_ptr<Font> arabic, latin;
};

TEST_F(FontFallback, EveryFaceFallsBackToTheOthersOfTheChainLatinFirst) {
    const auto japanese = FontFor("JP");
    ASSERT_TRUE(japanese);
    EXPECT_EQ(latin->fallbacks(), (std::vector<const Font*>{arabic.get(), japanese.get()}));
    EXPECT_EQ(arabic->fallbacks(), (std::vector<const Font*>{latin.get(), japanese.get()}));
    EXPECT_EQ(arabic->fallback(), latin.get());
    // A face of the same file and index is the same font, opened once.
    FontCatalog::Face face;
    ASSERT_EQ(FontCatalog::Find("SA", FontCatalog::Slot::A, face), "");
    EXPECT_EQ(Font::Load(face.path, face.index), arabic);
}

// A Japanese name in a Latin label and a Latin name in a Japanese one draw without boxes; only a
// character no face has is counted missing.
TEST_F(FontFallback, NamesOfAnyScriptDrawInAnyLabel) {
    const auto japanese = FontFor("JP");
    ASSERT_TRUE(japanese);
    const char* cases[] = {"HIGH SCORE \xe5\xa4\xaa\xe9\x83\x8e", "\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf Kim \xea\xb9\x80",
                           "Lê Văn Đức 王"};
    for (const Font* font : {latin.get(), arabic.get(), japanese.get()})
        for (const char* text : cases) {
            SCOPED_TRACE(std::string(font->path()) + ": " + text);
            const auto bitmap = Raster(*font, text);
            EXPECT_EQ(bitmap->missingGlyphs, 0);
            EXPECT_GT(bitmap->InkPixels(), 0);
        }
    // U+E000 is a private-use code point none of the faces draws.
    EXPECT_EQ(Raster(*latin, "a\xee\x80\x80" "b")->missingGlyphs, 1);
}

// Characters the Arabic face lacks draw exactly as the Latin face draws them, not as boxes.
TEST_F(FontFallback, MissingCharactersDrawWithTheLatinFace) {
    for (const char* c : {"+", "?", "A", "x", "Alex"}) {
        SCOPED_TRACE(c);
        ASSERT_FALSE(arabic->HasGlyph(static_cast<unsigned char>(c[0])));
        const auto mixed = Raster(*arabic, c);
        const auto plain = Raster(*latin, c);
        EXPECT_EQ(mixed->width, plain->width);
        EXPECT_EQ(Ink(*mixed), Ink(*plain));
    }
}

// With boxes, different missing characters would all look the same.
TEST_F(FontFallback, DifferentMissingCharactersLookDifferent) {
    EXPECT_NE(Raster(*arabic, "+")->rgba, Raster(*arabic, "?")->rgba);
    EXPECT_NE(Raster(*arabic, "A")->rgba, Raster(*arabic, "B")->rgba);
}

// An Arabic label with a score and a Latin player name: the Arabic word and the digits stay in
// the Arabic face, "+" and the name come from the Latin one.
TEST_F(FontFallback, AnArabicLabelWithAScoreAndALatinName) {
    const char* word = "\xd9\x84\xd8\xa7\xd8\xb9\xd8\xa8";  // "player"
    const std::string label = std::string(word) + " +50 Alex";
    const long expected = Ink(*Raster(*arabic, word)) + Ink(*Raster(*latin, "+")) + Ink(*Raster(*arabic, "50")) +
                          Ink(*Raster(*latin, "Alex"));
    const long ink = Ink(*Raster(*arabic, label.c_str()));
    EXPECT_NEAR(static_cast<double>(ink), static_cast<double>(expected), expected * 0.03);
}

TEST_F(FontFallback, FallbackGlyphsShareTheBaselineOfTheLabel) {
    // "x" from the Latin face sits on the line like the Arabic digits: its lowest ink row is the
    // same as that of "0" within a pixel or two.
    auto lowestInk = [](const LabelBitmap& b, int fromX, int toX) {
        for (int y = b.height - 1; y >= 0; --y)
            for (int x = fromX; x < toX; ++x)
                if (b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] > 128) return y;
        return -1;
    };
    const auto digit = Raster(*arabic, "0");
    const auto both = Raster(*arabic, "0x");
    const int zeroBottom = lowestInk(*both, 0, digit->width);
    const int xBottom = lowestInk(*both, digit->width, both->width);
    ASSERT_GE(zeroBottom, 0);
    ASSERT_GE(xBottom, 0);
    EXPECT_NEAR(xBottom, zeroBottom, 2);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A face is one open handle whatever sizes its labels ask for (it was one handle per size).
TEST(FontHandles, EachFaceIsOpenedOnceForEverySize) {
    const auto latin = Font::Default();
    ASSERT_TRUE(latin);
    LabelRasterizer::Settings s;
    s.pixelSize = 12;
    LabelRasterizer(*latin, s).Rasterize({{"warm up", Color(1.0f)}});
    const int before = Font::OpenHandles();
    for (int size = 8; size <= 80; size += 3) {
        s.pixelSize = size;
        EXPECT_GT(LabelRasterizer(*latin, s).Rasterize({{"Score 123", Color(1.0f)}})->InkPixels(), 0) << size;
    }
    EXPECT_EQ(Font::OpenHandles(), before);
    // The same file and face asked for again is the same font, not a second handle.
    EXPECT_EQ(Font::Load(latin->path(), latin->faceIndex()), latin);
    EXPECT_EQ(Font::OpenHandles(), before);
}

}  // namespace
}  // namespace kv
