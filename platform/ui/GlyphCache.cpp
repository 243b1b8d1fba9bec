#include "platform/ui/GlyphCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/Font.h"

namespace kv {

namespace {

void PrepareLatin(TTF_Font* face) {
    TTF_SetFontDirection(face, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(face, "Latn");
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether the library's render of a pair is the two glyphs' images side by side (their coverage
// or-ed where they overlap, as the library combines a string's glyphs).
bool SamePixels(const SDL_Surface& pair, const GlyphCache::Glyph& a, const GlyphCache::Glyph& b, int pen) {
    std::vector<uint8_t> composed(static_cast<size_t>(pair.w) * static_cast<size_t>(pair.h), 0);
    const auto place = [&](const GlyphCache::Glyph& g, int x0) {
        for (int y = 0; y < std::min(g.height, pair.h); ++y)
            for (int x = std::max(0, -x0); x < std::min(g.width, pair.w - x0); ++x)
                composed[static_cast<size_t>(y) * pair.w + x0 + x] |= g.alpha[static_cast<size_t>(y) * g.width + x];
    };
    place(a, pen - a.originX);
    place(b, pen + a.advance - b.originX);
    const auto* pixels = static_cast<const uint8_t*>(pair.pixels);
    for (int y = 0; y < pair.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * pair.pitch);
        for (int x = 0; x < pair.w; ++x)
            if (static_cast<uint8_t>(row[x] >> 24) != composed[static_cast<size_t>(y) * pair.w + x]) return false;
    }
    return true;
}

}  // namespace

size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const Font*>{}(k.font);
    h = h * 1000003u ^ static_cast<size_t>(k.pixelSize);
    h = h * 1000003u ^ static_cast<size_t>(k.a);
    h = h * 1000003u ^ static_cast<size_t>(k.b);
    return h;
}

GlyphCache& GlyphCache::Shared() {
    static GlyphCache cache;
    return cache;
}

void GlyphCache::Use(const Font& font) {
    auto [it, added] = fonts_.try_emplace(&font, font.path(), font.faceIndex());
    if (added || (it->second.first == font.path() && it->second.second == font.faceIndex())) return;
    const auto other = [&](const auto& entry) { return entry.first.font == &font; };
    std::erase_if(glyphs_, other);
    std::erase_if(kerning_, other);
    std::erase_if(heights_, other);
    it->second = {font.path(), font.faceIndex()};
}

int GlyphCache::Height(const Font& font, int pixelSize) {
    const Key key{&font, pixelSize, 0, 0};
    if (auto it = heights_.find(key); it != heights_.end()) return it->second;
    TTF_Font* face = font.AtSize(pixelSize);
    const int h = face ? TTF_FontHeight(face) : 0;
    heights_[key] = h;
    return h;
}

const GlyphCache::Glyph& GlyphCache::Find(const Font& font, int pixelSize, char32_t c) {
    const Key key{&font, pixelSize, c, 0};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[key];
    Make(font, pixelSize, c, g);
    // A counter shows its digits and their pairs one after another over minutes: all of them are
    // made with its first digit, so none is made in a later frame.
    if (c >= '0' && c <= '9') {
        for (char32_t d = '0'; d <= '9'; ++d)
            if (const Key k{&font, pixelSize, d, 0}; !glyphs_.contains(k)) Make(font, pixelSize, d, glyphs_[k]);
        WarmDigitPairs(font, pixelSize);
    }
    return g;
}

void GlyphCache::Make(const Font& font, int pixelSize, char32_t c, Glyph& g) {
    TTF_Font* face = font.AtSize(pixelSize);
    int minY = 0, maxY = 0;
    if (!face || !TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) ||
        TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &g.minX, &g.maxX, &minY, &maxY, &g.advance) != 0)
        return;
    PrepareLatin(face);
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!raw) return;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surface) return;
    g.width = surface->w;
    g.height = surface->h;
    // A glyph reaching left of its pen is drawn that much further right in its own image.
    g.originX = g.minX < 0 ? -g.minX : 0;
    g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < g.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * surface->pitch);
        for (int x = 0; x < g.width; ++x) g.alpha[static_cast<size_t>(y) * g.width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(surface);
    const auto inked = [&](int y) {
        const uint8_t* row = g.alpha.data() + static_cast<size_t>(y) * g.width;
        return std::any_of(row, row + g.width, [](uint8_t a) { return a != 0; });
    };
    g.inkTop = 0;
    g.inkBottom = g.height;
    while (g.inkTop < g.inkBottom && !inked(g.inkTop)) ++g.inkTop;
    while (g.inkBottom > g.inkTop && !inked(g.inkBottom - 1)) --g.inkBottom;
    g.drawable = true;
}

bool GlyphCache::Kerned(const Font& font, int pixelSize, char32_t a, char32_t b) {
    return PairMoves(font, kProbe, a, b, false) || PairMoves(font, pixelSize, a, b, true);
}

void GlyphCache::WarmDigitPairs(const Font& font, int pixelSize) {
    const Key done{&font, pixelSize, 0, 0};
    if (pixelSize == kProbe || kerning_.contains(done)) return;
    kerning_[done] = 0;
    // One size after the other: each change of size makes the library drop its own glyphs.
    for (const auto& [size, pixels] : {std::pair{kProbe, false}, std::pair{pixelSize, true}})
        for (char32_t x = '0'; x <= '9'; ++x)
            for (char32_t y = '0'; y <= '9'; ++y) PairMoves(font, size, x, y, pixels);
}

bool GlyphCache::PairMoves(const Font& font, int pixelSize, char32_t a, char32_t b, bool pixels) {
    const Key key{&font, pixelSize, a, b};
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second != 0;
    int k = 1;  // a pair that cannot be measured counts as kerned
    // Only the metrics at the probe size: its images would be large and are never drawn.
    Glyph ma, mb;
    const Glyph* ga = pixels ? &Find(font, pixelSize, a) : &ma;
    const Glyph* gb = pixels ? &Find(font, pixelSize, b) : &mb;
    TTF_Font* face = font.AtSize(pixelSize);
    if (face && !pixels) {
        int minY = 0, maxY = 0;
        ma.drawable = TTF_GlyphMetrics32(face, static_cast<Uint32>(a), &ma.minX, &ma.maxX, &minY, &maxY, &ma.advance) == 0;
        mb.drawable = TTF_GlyphMetrics32(face, static_cast<Uint32>(b), &mb.minX, &mb.maxX, &minY, &maxY, &mb.advance) == 0;
    }
    if (face && ga->drawable && gb->drawable) {
        // The pair as the library lays it out, against the two glyphs set side by side.
        std::string pair;
        AppendUtf8(a, pair);
        AppendUtf8(b, pair);
        PrepareLatin(face);
        const int left = std::min({0, ga->minX, ga->advance + gb->minX});
        const int right = std::max(std::max(ga->advance, ga->maxX), ga->advance + std::max(gb->advance, gb->maxX));
        int w = 0, h = 0;
        if (!pixels && TTF_SizeUTF8(face, pair.c_str(), &w, &h) == 0) k = w - (right - left);
        SDL_Surface* raw = pixels ? TTF_RenderUTF8_Blended(face, pair.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (surface) {
            k = surface->w - (right - left);
            // Same width, and the same pixels: a ligature (fl, fi) or a mark drawn otherwise differs.
            if (k == 0 && !SamePixels(*surface, *ga, *gb, -left)) k = 1;
            SDL_FreeSurface(surface);
        }
    }
    kerning_[key] = k;
    return k != 0;
}

}  // namespace kv
