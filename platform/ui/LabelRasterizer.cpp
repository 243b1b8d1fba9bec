/*
 * Turns coloured text runs into an RGBA bitmap, or just its size, along two paths. The full path
 * decodes the runs into one list of glyphs, gives each a direction and a face, wraps them into
 * lines of pieces in visual order and has SDL_ttf render piece by piece. Measure and Rasterize
 * share these steps up to the drawing, so their sizes agree. The simple path sets one line of
 * Latin text from cached glyph images and returns false for what it does not handle, which then
 * needs the full path. Direction and script are state of the SDL_ttf face, set again before each
 * measuring or rendering.
 */
#include "platform/ui/LabelRasterizer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphCache.h"

namespace kv {

namespace {

enum class Dir { L, R, N };

// One decoded character. run is the index of its run in the caller's list, which supplies the
// colour at drawing time. After ResolveNeutrals only line breaks still have direction N, and they
// never enter a piece.
struct Glyph {
    char32_t c;
    int run;
    Dir dir;
    int face = 0;  // 0: the label's own face; k: its k-th fallback, for what the own face lacks
    bool missing = false;  // no face has it: drawn as the own face's missing-glyph box
};

bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// ASCII digits are not neutral here: they count as left to right like letters, so a leading "12"
// can set the paragraph's direction.
bool IsNeutral(char32_t c) {
    if (c < 0x80) return !std::isalnum(static_cast<int>(c));
    return (c >= 0x2000 && c <= 0x206F) || c == 0x00A0 || (c >= 0x00A1 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7;
}

Dir DirectionOf(char32_t c) { return IsRightToLeft(c) ? Dir::R : IsNeutral(c) ? Dir::N : Dir::L; }

// Chinese and Japanese may break between any two characters.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kClosers[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF09, 0x300D,
                                            0x300F, 0x30FC, 0x2026, 0x30FB, 0xFF1A, 0xFF1B, '!', '?', '.', ',',
                                            ':', ';', ')'};
    return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// Never rejects input: a stray byte becomes a character of its own value, and a sequence cut off
// at the end yields the bits it has. The lead byte's mask follows from the length: for C3 A9, 0x7F
// >> 2 is 0x1F, so C3 gives 3, and 3 << 6 | 0x29 is 0xE9.
void DecodeUtf8(const std::string& s, int run, std::vector<Glyph>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({c, run, DirectionOf(c)});
        i += static_cast<size_t>(len);
    }
}

// Turns decoded characters back into text for SDL_ttf. A stray byte E9, decoded as 0xE9, comes out
// as the well-formed pair C3 A9.
void EncodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A neutral between two characters of one direction takes it; otherwise the paragraph's.
void ResolveNeutrals(std::vector<Glyph>& glyphs, Dir paragraph) {
    // The start of each line counts as the paragraph's direction. In a right-to-left paragraph the
    // space between two Latin words becomes L and keeps them in one piece, while a space between a
    // Latin and an Arabic word becomes R.
    Dir before = paragraph;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].c == '\n') {
            before = paragraph;
            continue;
        }
        if (glyphs[i].dir != Dir::N) {
            before = glyphs[i].dir;
            continue;
        }
        size_t j = i;
        while (j < glyphs.size() && glyphs[j].dir == Dir::N && glyphs[j].c != '\n') ++j;
        // The neutral stretch ended at a character with a direction, at a line break or at the end
        // of the text; the last two count as the paragraph's direction.
        const Dir after = j < glyphs.size() && glyphs[j].dir != Dir::N ? glyphs[j].dir : paragraph;
        const Dir resolved = before == after ? before : paragraph;
        for (size_t k = i; k < j; ++k) glyphs[k].dir = resolved;
        // j is past i because glyph i is itself neutral, so the loop's own step lands on j.
        i = j - 1;
    }
}

// The first character with a direction decides for the whole label, later lines included. Text
// with none, such as "...", reads left to right.
Dir ParagraphDirection(const std::vector<Glyph>& glyphs) {
    for (const Glyph& g : glyphs)
        if (g.dir != Dir::N) return g.dir;
    return Dir::L;
}

// The first character of a recognised script decides; ASCII digits and punctuation are passed
// over, so "12 Привет" gives Cyrl. All right-to-left text is shaped as Arabic.
const char* ScriptOf(const std::string& utf8, Dir dir) {
    if (dir == Dir::R) return "Arab";
    std::vector<Glyph> glyphs;
    DecodeUtf8(utf8, 0, glyphs);
    for (const Glyph& g : glyphs) {
        const char32_t c = g.c;
        if (c >= 0x0400 && c <= 0x052F) return "Cyrl";
        if (c >= 0xAC00 && c <= 0xD7AF) return "Hang";
        // Must come before IsIdeographic, whose first range also covers these codes.
        if ((c >= 0x3040 && c <= 0x30FF)) return "Hira";
        if (IsIdeographic(c)) return "Hani";
        if (std::isalpha(static_cast<int>(c < 0x80 ? c : 0)) || (c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF))
            return "Latn";
    }
    return "Latn";
}

void PrepareFace(TTF_Font* face, const std::string& text, Dir dir) {
    TTF_SetFontDirection(face, dir == Dir::R ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(face, ScriptOf(text, dir));
}

}  // namespace

struct LabelRasterizer::Layout {
    struct Piece {
        std::string text;
        int run = 0;
        Dir dir = Dir::L;
        // 0 is left to right in a left-to-right paragraph, 1 is right to left, 2 is left to right
        // inside a right-to-left paragraph. ReorderVisually works from these alone.
        int level = 0;
        int width = 0;
        int face = 0;
    };
    struct Line {
        std::vector<Piece> pieces;  // visual order, left to right
        int width = 0;
    };

    TTF_Font* face = nullptr;
    std::vector<TTF_Font*> fallbackFaces;  // null where a fallback cannot be opened
    std::vector<int> fallbackDrops;  // pixels each fallback face draws lower so all share one baseline
    std::vector<Line> lines;
    int lineSkip = 0;
    int fontHeight = 0;

    // Fallbacks count from 1 in Piece::face, so fallback k sits at index k - 1. If it could not be
    // opened, the label's own face draws the piece, and DropOf returns 0 to match.
    TTF_Font* FaceOf(const Piece& p) const {
        TTF_Font* fallback = p.face > 0 ? fallbackFaces[static_cast<size_t>(p.face - 1)] : nullptr;
        return fallback ? fallback : face;
    }
    int DropOf(const Piece& p) const {
        return p.face > 0 && fallbackFaces[static_cast<size_t>(p.face - 1)] ? fallbackDrops[static_cast<size_t>(p.face - 1)] : 0;
    }

    int Width(const Piece& p) const {
        int w = 0, h = 0;
        if (p.text.empty()) return 0;
        TTF_Font* f = FaceOf(p);
        PrepareFace(f, p.text, p.dir);
        TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
        return w;
    }

    // The paragraph passed to Pieces affects only the levels, not the cuts or the widths, so
    // Dir::L serves for either direction.
    int RangeWidth(const std::vector<Glyph>& g, size_t from, size_t to) const {
        int total = 0;
        for (const Piece& p : Pieces(g, from, to, Dir::L)) total += p.width;
        return total;
    }

    // The glyphs from..to cut into runs of one colour and direction, each measured.
    std::vector<Piece> Pieces(const std::vector<Glyph>& g, size_t from, size_t to, Dir paragraph) const {
        std::vector<Piece> pieces;
        for (size_t i = from; i < to; ++i) {
            const Piece* last = pieces.empty() ? nullptr : &pieces.back();
            // One render call has one colour, direction and face, so a change in any of them
            // starts a new piece.
            if (!last || last->run != g[i].run || last->dir != g[i].dir || last->face != g[i].face) {
                const int level = g[i].dir == Dir::R ? 1 : paragraph == Dir::R ? 2 : 0;
                pieces.push_back({"", g[i].run, g[i].dir, level, 0, g[i].face});
            }
            EncodeUtf8(g[i].c, pieces.back().text);
        }
        // Measured only once the texts are complete: shaping can change a letter's form and width
        // with its neighbours, as in Arabic.
        for (Piece& p : pieces) p.width = Width(p);
        return pieces;
    }

    // Reverses every stretch at or above each odd level, highest first.
    static void ReorderVisually(std::vector<Piece>& pieces) {
        // 3 is above the highest level in use, so a line without right-to-left pieces skips the
        // loop below and keeps its order.
        int highest = 0, lowestOdd = 3;
        for (const Piece& p : pieces) {
            highest = std::max(highest, p.level);
            if (p.level % 2 == 1) lowestOdd = std::min(lowestOdd, p.level);
        }
        // Pieces a b c d with levels 1 2 2 1 become a c b d at level 2, then d b c a at level 1:
        // the line runs from the right, while b c still reads left to right.
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t i = 0; i < pieces.size();) {
                if (pieces[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < pieces.size() && pieces[j].level >= level) ++j;
                std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
                i = j;
            }
        }
    }

    // Trailing spaces are dropped so that they do not shift centred or right-aligned text. An
    // empty range still adds a line without pieces, which gives a blank line its height.
    void AddLine(const std::vector<Glyph>& g, size_t from, size_t to, Dir paragraph) {
        while (to > from && (g[to - 1].c == ' ' || g[to - 1].c == '\n')) --to;
        Line line;
        line.pieces = Pieces(g, from, to, paragraph);
        ReorderVisually(line.pieces);
        for (const Piece& p : line.pieces) line.width += p.width;
        lines.push_back(std::move(line));
    }

    // Where a line may break after glyph i.
    static bool BreakAfter(const std::vector<Glyph>& g, size_t i) {
        // The end of the text closes the last token, so Build checks that one against the wrap
        // width too.
        if (i + 1 >= g.size()) return true;
        if (NoBreakBefore(g[i + 1].c)) return false;
        return g[i].c == ' ' || IsIdeographic(g[i].c) || IsIdeographic(g[i + 1].c);
    }

    // Collects tokens, stretches that end where BreakAfter allows a break, and starts a new line
    // when the next one does not fit. The glyphs from lineStart up to tokenStart are the line so
    // far, and lineWidth is their width, spaces included. Only a line that already holds a token
    // is broken, so a token wider than wrapWidth stays whole on its own line. With wrapWidth at 0
    // or below, only the text's own line breaks count.
    void Build(const std::vector<Glyph>& g, Dir paragraph, float wrapWidth) {
        size_t lineStart = 0;
        size_t tokenStart = 0;
        int lineWidth = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            if (g[i].c == '\n') {
                // The last word before a line break must fit too.
                const int lastWidth = RangeWidth(g, tokenStart, i);
                if (wrapWidth > 0.0f && lineStart < tokenStart && lineWidth + lastWidth > wrapWidth) {
                    AddLine(g, lineStart, tokenStart, paragraph);
                    lineStart = tokenStart;
                }
                AddLine(g, lineStart, i, paragraph);
                lineStart = tokenStart = i + 1;
                lineWidth = 0;
                continue;
            }
            if (!BreakAfter(g, i)) continue;
            const int tokenWidth = RangeWidth(g, tokenStart, i + 1);
            size_t trimmed = i + 1;
            while (trimmed > tokenStart && g[trimmed - 1].c == ' ') --trimmed;
            // Spaces at the end of a token may hang over the edge, since AddLine drops them. With
            // a wrap width of 100, a line of 40 takes a token of 62 that is 58 without its space,
            // as 40 + 58 = 98; lineWidth then becomes 102 and the next visible token wraps.
            const int visibleWidth = RangeWidth(g, tokenStart, trimmed);
            if (wrapWidth > 0.0f && lineStart < tokenStart && lineWidth + visibleWidth > wrapWidth) {
                AddLine(g, lineStart, tokenStart, paragraph);
                lineStart = tokenStart;
                lineWidth = 0;
            }
            lineWidth += tokenWidth;
            tokenStart = i + 1;
        }
        // After a final line break this range is empty and adds a blank line; empty text likewise
        // yields one blank line.
        AddLine(g, lineStart, g.size(), paragraph);
    }

    int BlockWidth() const {
        int w = 0;
        for (const Line& l : lines) w = std::max(w, l.width);
        return w;
    }
    // The last line takes its full font height instead of a line skip: three lines with a skip of
    // 30 and a height of 28 need 2 * 30 + 28 = 88 pixels.
    int BlockHeight() const {
        return lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * lineSkip + fontHeight;
    }

    // Opens the faces the glyphs use at a size; false when the label's own face cannot be opened.
    bool Open(const Font& font, const Settings& settings, const std::vector<Glyph>& glyphs) {
        face = font.AtSize(settings.pixelSize);
        if (!face) return false;
        fontHeight = TTF_FontHeight(face);
        lineSkip = static_cast<int>(std::lround(TTF_FontLineSkip(face) * settings.lineSpacing));
        const auto& fallbacks = font.fallbacks();
        // Indexed like Glyph::face: 0 is the label's own face, k + 1 is fallback k. Fallbacks no
        // glyph uses are not opened but still get a null entry below, so that face - 1 stays the
        // right index.
        std::vector<bool> used(fallbacks.size() + 1, false);
        for (const Glyph& g : glyphs) used[static_cast<size_t>(g.face)] = true;
        for (size_t k = 0; k < fallbacks.size(); ++k) {
            TTF_Font* f = used[k + 1] ? fallbacks[k]->AtSize(settings.pixelSize) : nullptr;
            fallbackFaces.push_back(f);
            // Rendered text has its baseline one ascent below its top. With ascents of 30 and 26
            // the fallback is drawn 4 pixels lower; a fallback with the larger ascent gets a
            // negative drop, and BlitOver clips what leaves the bitmap.
            fallbackDrops.push_back(f ? TTF_FontAscent(face) - TTF_FontAscent(f) : 0);
        }
        return true;
    }
};

LabelRasterizer::LabelRasterizer(const Font& font, const Settings& settings) : font_(font), settings_(settings) {}

LabelRasterizer::~LabelRasterizer() = default;

namespace {

// Marks that draw nothing of their own: no face needs a glyph for them.
bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Characters the face lacks (a Latin name or "+" in an Arabic label, a Japanese name in a Latin
// one) are drawn with the first fallback that has them instead of as missing-glyph boxes.
void MarkFallbacks(std::vector<Glyph>& glyphs, const Font& font) {
    const auto& fallbacks = font.fallbacks();
    for (Glyph& g : glyphs) {
        if (IsInvisible(g.c) || font.HasGlyph(g.c)) continue;
        g.missing = true;
        for (size_t k = 0; k < fallbacks.size(); ++k)
            if (fallbacks[k]->HasGlyph(g.c)) {
                g.face = static_cast<int>(k + 1);
                g.missing = false;
                break;
            }
    }
}

// Counts occurrences, so the same missing character used twice counts as two.
int CountMissing(const std::vector<Glyph>& glyphs) {
    return static_cast<int>(std::count_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.missing; }));
}

std::vector<Glyph> GlyphsOf(const std::vector<RichText::Run>& runs, const Font& font, Dir* paragraph) {
    std::vector<Glyph> glyphs;
    // Each run is decoded by itself, so a character's bytes must not be split between two runs.
    for (size_t r = 0; r < runs.size(); ++r) DecodeUtf8(runs[r].text, static_cast<int>(r), glyphs);
    // Without carriage returns, "\r\n" acts as a single line break.
    glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.c == '\r'; }), glyphs.end());
    MarkFallbacks(glyphs, font);
    *paragraph = ParagraphDirection(glyphs);
    // Has to follow ParagraphDirection, which supplies the default and looks for the first
    // character not marked neutral; this call overwrites those marks.
    ResolveNeutrals(glyphs, *paragraph);
    return glyphs;
}

// Expects a surface in ARGB8888. Pixels are read as whole 32-bit values, so alpha is the top byte
// in either byte order, and rows are stepped by pitch because they may be padded.
void BlitOver(const SDL_Surface* surface, int x0, int y0, LabelBitmap& out) {
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= out.height) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const int tx = x0 + x;
            const uint32_t p = row[x];
            const uint8_t a = static_cast<uint8_t>(p >> 24);
            if (tx < 0 || tx >= out.width || a == 0) continue;
            uint8_t* d = &out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4];
            // Where pieces overlap, the pixel with more alpha wins along with its colour, and the
            // later one at equal alpha. Plain overwriting would let the faint edge of one piece
            // erase its neighbour's ink.
            if (a < d[3]) continue;
            d[0] = static_cast<uint8_t>(p >> 16);
            d[1] = static_cast<uint8_t>(p >> 8);
            d[2] = static_cast<uint8_t>(p);
            d[3] = a;
        }
    }
}

SDL_Color ToSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

LabelRasterizer::Extent LabelRasterizer::Measure(const std::vector<RichText::Run>& runs) {
    Dir paragraph = Dir::L;
    const std::vector<Glyph> glyphs = GlyphsOf(runs, font_, &paragraph);
    Layout layout;
    // A face that cannot be opened gives a default Extent.
    if (!layout.Open(font_, settings_, glyphs)) return {};
    layout.Build(glyphs, paragraph, settings_.wrapWidth);
    return {layout.BlockWidth(), layout.BlockHeight(), static_cast<int>(layout.lines.size()), CountMissing(glyphs)};
}

std::shared_ptr<LabelBitmap> LabelRasterizer::Rasterize(const std::vector<RichText::Run>& runs) {
    auto bitmap = std::make_shared<LabelBitmap>();
    Dir paragraph = Dir::L;
    const std::vector<Glyph> glyphs = GlyphsOf(runs, font_, &paragraph);
    Layout layout;
    // Callers get a bitmap of zero width and height here, not a null pointer.
    if (!layout.Open(font_, settings_, glyphs)) return bitmap;
    layout.Build(glyphs, paragraph, settings_.wrapWidth);

    bitmap->width = layout.BlockWidth();
    bitmap->height = layout.BlockHeight();
    bitmap->lines = static_cast<int>(layout.lines.size());
    bitmap->missingGlyphs = CountMissing(glyphs);
    bitmap->rightToLeft = paragraph == Dir::R;
    bitmap->rgba.assign(static_cast<size_t>(bitmap->width) * bitmap->height * 4, 0);
    // Right-to-left paragraphs start their lines at the right edge: left and right swap.
    Align align = settings_.align;
    if (paragraph == Dir::R && align != Align::Center) align = align == Align::Left ? Align::Right : Align::Left;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Layout::Line& line = layout.lines[i];
        // Not negative, since the bitmap is as wide as its widest line. A slack of 15 puts a
        // centred line at x = 7.
        const int slack = bitmap->width - line.width;
        int x = align == Align::Left ? 0 : align == Align::Center ? slack / 2 : slack;
        const int y = static_cast<int>(i) * layout.lineSkip;
        for (const Layout::Piece& piece : line.pieces) {
            TTF_Font* face = layout.FaceOf(piece);
            // Needed again although Width did the same: the face still has the settings of
            // whichever piece used it last.
            PrepareFace(face, piece.text, piece.dir);
            SDL_Surface* raw = TTF_RenderUTF8_Blended(face, piece.text.c_str(), ToSdl(runs[static_cast<size_t>(piece.run)].color));
            if (raw) {
                // Brings the pixels into the layout BlitOver reads. The raw surface is freed
                // whether or not the conversion succeeds.
                SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
                if (surface) {
                    BlitOver(surface, x, y + layout.DropOf(piece), *bitmap);
                    SDL_FreeSurface(surface);
                }
            }
            // Moves on by the measured width even if nothing was rendered, so the pieces that
            // follow keep their places.
            x += piece.width;
        }
    }
    return bitmap;
}

namespace {

// The next character of a UTF-8 text from i, or 0 at its end or at a malformed sequence.
char32_t NextChar(std::string_view s, size_t& i) {
    if (i >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // Stricter than DecodeUtf8: a bad lead byte or a cut-off sequence returns 0 and leaves i where
    // it was. A loop over a text must therefore stop at 0; LayOutSimple and IsSimple do, because
    // IsSimpleChar(0) is false.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) return 0;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((t & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    i += static_cast<size_t>(len);
    return c;
}

// Latin script that the font library lays out one glyph after another, left to right. The soft
// hyphen is left out: shaping hides it.
bool IsSimpleChar(char32_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x17F && c != 0xAD); }

// The text without the trailing spaces a line drops.
std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Distances from the pen's starting point: left is 0 or less and right is 0 or more, so the width
// is right - left.
struct SimpleExtent {
    int left = 0, right = 0, height = 0;
    bool spaces = false;
};

// Where the glyphs of a simple text fall, as the library places them for the whole string.
bool LayOutSimple(const Font& font, int pixelSize, std::string_view text, SimpleExtent* e) {
    GlyphCache& cache = GlyphCache::Shared();
    // ComposeSimple reads the cache without calling Use itself, so it depends on laying the text
    // out first.
    cache.Use(font);
    e->height = cache.Height(font, pixelSize);
    if (e->height <= 0 || text.empty()) return false;
    int pen = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextChar(text, i);
        if (!IsSimpleChar(c)) return false;
        const GlyphCache::Glyph& g = cache.Find(font, pixelSize, c);
        if (!g.drawable) return false;
        // The pen moves by plain advances, which would misplace a kerned pair, so such a text is
        // left to the full path.
        if (prev && cache.Kerned(font, pixelSize, prev, c)) return false;
        // Ink may reach past the advances on both sides. A glyph with minX -1 and advance 10, then
        // one with advance 8 and maxX 11, give left = -1 and right = 10 + 11 = 21, a width of 22.
        e->left = std::min(e->left, pen + g.minX);
        e->right = std::max(e->right, pen + std::max(g.advance, g.maxX));
        pen += g.advance;
        e->spaces = e->spaces || c == ' ';
        prev = c;
    }
    return true;
}

}  // namespace

// Looks at the characters only. MeasureSimple and ComposeSimple may still refuse a text that
// passes, for kerning or wrapping. Empty text and text of spaces alone are not simple.
bool LabelRasterizer::IsSimple(std::string_view utf8, const Font& font) {
    utf8 = TrimTrailingSpaces(utf8);
    if (utf8.empty()) return false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextChar(utf8, i);
        if (!IsSimpleChar(c) || !font.HasGlyph(c)) return false;
    }
    return true;
}

// On false the extent is left as it was. Text without spaces is accepted at any width, since the
// full path would keep it on one line too. With spaces and a wrap width of 200, a width of 198
// passes and 199 does not.
bool LabelRasterizer::MeasureSimple(std::string_view utf8, Extent* extent) {
    SimpleExtent e;
    if (!LayOutSimple(font_, settings_.pixelSize, TrimTrailingSpaces(utf8), &e)) return false;
    const int width = e.right - e.left;
    // A line that may break at a space takes the full path once it comes near the wrap width:
    // that path measures words one by one.
    if (settings_.wrapWidth > 0.0f && e.spaces && width + 2 > settings_.wrapWidth) return false;
    *extent = {width, e.height, 1, 0};
    return true;
}

// Each refusal comes before the first write to out, so on false the bitmap keeps its old pixels.
// MeasureSimple does not look at the colour, so a translucent text it accepts is still refused
// here. Alignment plays no part, as the single line fills the whole width.
bool LabelRasterizer::ComposeSimple(std::string_view utf8, const Color& color, LabelBitmap& out) {
    if (color.a < 1.0f) return false;  // the library scales coverage by the colour's alpha
    const std::string_view text = TrimTrailingSpaces(utf8);
    SimpleExtent e;
    if (!LayOutSimple(font_, settings_.pixelSize, text, &e)) return false;
    const int width = e.right - e.left;
    if (settings_.wrapWidth > 0.0f && e.spaces && width + 2 > settings_.wrapWidth) return false;
    out.width = width;
    out.height = e.height;
    out.lines = 1;
    out.missingGlyphs = 0;
    out.rightToLeft = false;
    GlyphCache& cache = GlyphCache::Shared();
    // Coverage first, in a plane of its own: the glyphs' images or-ed in, as the library combines
    // a string's glyphs; then the colour where there is any.
    const size_t area = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // The buffer is shared through the cache, so assign must clear it: glyphs are or-ed in, and
    // leftovers of an earlier label would show.
    std::vector<uint8_t>& coverage = cache.Scratch();
    coverage.assign(area, 0);
    // Shifts the text so that its leftmost extent falls in column 0: with left = -1 the pen starts
    // at 1.
    int pen = -e.left;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextChar(text, i);
        const GlyphCache::Glyph& g = cache.Find(font_, settings_.pixelSize, c);
        const int x0 = pen - g.originX;
        // Clips the glyph's image to the bitmap's columns: with x0 = -2 the first two image
        // columns are skipped.
        const int from = std::max(0, -x0), to = std::min(g.width, out.width - x0);
        for (int y = g.inkTop; y < std::min(g.inkBottom, out.height); ++y) {
            const uint8_t* __restrict src = g.alpha.data() + static_cast<size_t>(y) * g.width;
            uint8_t* __restrict row = coverage.data() + static_cast<size_t>(y) * out.width + x0;
            for (int x = from; x < to; ++x) row[x] |= src[x];
        }
        pen += g.advance;
    }
    // Whole pixels at a time, built from bytes so the order in memory is r, g, b, a anywhere.
    const SDL_Color ink = ToSdl(color);
    // The fourth ink byte is 0 and alphaUnit has a 1 in just that byte, so a * alphaUnit places
    // the coverage there without touching the colour; a is at most 255, so nothing carries over.
    const uint8_t inkBytes[4] = {ink.r, ink.g, ink.b, 0}, alphaBytes[4] = {0, 0, 0, 1};
    uint32_t rgb = 0, alphaUnit = 0;
    std::memcpy(&rgb, inkBytes, 4);
    std::memcpy(&alphaUnit, alphaBytes, 4);
    out.rgba.resize(area * 4);
    uint8_t* __restrict dst = out.rgba.data();
    const uint8_t* __restrict cov = coverage.data();
    for (size_t p = 0; p < area; ++p) {
        const uint32_t a = cov[p];
        // The mask is all ones when a is not 0 and zero otherwise. Red ink at coverage 128 gives
        // the bytes 255, 0, 0, 128; coverage 0 gives four zeros.
        const uint32_t pixel = (rgb | a * alphaUnit) & (0u - static_cast<uint32_t>(a != 0));  // no colour without coverage
        std::memcpy(dst + p * 4, &pixel, 4);
    }
    // LabelAtlas::Find compares this number with the one it uploaded; without the step it would go
    // on drawing the old pixels.
    ++out.revision;
    return true;
}

}  // namespace kv
