#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv {

class Font;

// Glyphs of a face at a pixel size, rasterised once each as coverage (alpha) with their metrics,
// so a label of simple text is composed from them instead of going through the font library for
// the whole string again. Glyphs are made on first use and kept for the process: a label that
// changes every frame among characters it has shown before allocates nothing and never resizes
// the face.
class GlyphCache {
public:
    struct Glyph {
        bool drawable = false;   // the face has it and the font library rendered it
        int minX = 0, maxX = 0;  // its box from the pen position, pixels
        int advance = 0;
        int width = 0, height = 0;  // the coverage image: the library's render of the glyph alone
        int originX = 0;            // where the pen stands in that image
        int inkTop = 0, inkBottom = 0;  // the rows of the image with any coverage
        std::vector<uint8_t> alpha;
    };

    static GlyphCache& Shared();

    // Before a label's lookups: a font freed and another loaded at its address drops what was
    // kept for the old one.
    void Use(const Font& font);

    // The glyph of a character of a font at a pixel size; never null.
    const Glyph& Find(const Font& font, int pixelSize, char32_t c);
    // The face's line height at a pixel size; 0 when it cannot be opened.
    int Height(const Font& font, int pixelSize);
    // Whether the face kerns a pair: the library's shaping moves the second character by a share
    // of a pixel that adds up along a string, so kerned text is left to the whole-string render.
    // Measured once per pair at a large size, where any kerning shows as whole pixels, and at the
    // label's size, where hinting may move it.
    bool Kerned(const Font& font, int pixelSize, char32_t a, char32_t b);

    size_t glyphs() const { return glyphs_.size(); }
    // A buffer the composer reuses for a label's coverage (labels are made on one thread).
    std::vector<uint8_t>& Scratch() { return scratch_; }

private:
    // Whether the library sets the pair otherwise than side by side: wider or narrower, or (with
    // pixels) drawn otherwise, as a ligature is.
    // Kerning shows as whole pixels at this size.
    static constexpr int kProbe = 512;
    void Make(const Font& font, int pixelSize, char32_t c, Glyph& g);
    void WarmDigitPairs(const Font& font, int pixelSize);
    bool PairMoves(const Font& font, int pixelSize, char32_t a, char32_t b, bool pixels);
    struct Key {
        const Font* font;
        int pixelSize;
        char32_t a, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::unordered_map<Key, int, KeyHash> kerning_;  // the pair (0, 0): digits measured at that size
    std::unordered_map<Key, int, KeyHash> heights_;
    std::vector<uint8_t> scratch_;
    std::unordered_map<const Font*, std::pair<std::string, int>> fonts_;  // file and face at each address
};

}  // namespace kv
