/*
 * Finds installed font files through fontconfig and reports which characters a face lacks. Find
 * turns a language code and slot into a family, style and language, and Locate lists the faces
 * matching them and takes the first. Both return an empty string on success and an error text
 * otherwise, writing the face on success. MissingCharacters works from a face already found and
 * checks text against its character set, which is cached for the process.
 */
#include "platform/ui/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <utility>

namespace kv {

namespace {

struct LanguageFonts {
    std::string_view code;
    std::string_view family;
    std::string_view lang;
};

// Bold reads best on buttons and captions (A); the regular weight suits notes (B).
constexpr std::string_view kStyleA = "Bold";
constexpr std::string_view kStyleB = "Regular";

// Codes are matched exactly, including case, by RequestFor; the last column is the language tag
// the face must cover.
constexpr LanguageFonts kLanguageFonts[] = {
    {"EN", "Noto Sans", "en"},
    {"RU", "Noto Sans", "ru"},
    {"FR", "Noto Sans", "fr"},
    {"DE", "Noto Sans", "de"},
    {"ES", "Noto Sans", "es"},
    {"PT", "Noto Sans", "pt"},
    {"SA", "Noto Sans Arabic", "ar"},
    {"JP", "Noto Sans CJK JP", "ja"},
    {"KR", "Noto Sans CJK KR", "ko"},
    {"CN", "Noto Sans CJK SC", "zh-cn"},
    {"VN", "Noto Sans", "vi"},
};

// This and the deleters below let unique_ptr release fontconfig's C objects on every return path.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct LangSetDeleter {
    void operator()(FcLangSet* s) const { FcLangSetDestroy(s); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

// The text need not end in a zero, so it is copied into storage first. The pointer holds until
// storage changes; FamilyPattern can reuse one string because fontconfig copies each value it is
// given.
const FcChar8* FcText(std::string_view s, std::string& storage) {
    storage.assign(s);
    return reinterpret_cast<const FcChar8*>(storage.c_str());
}

bool EnsureInit() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

// Exact listing, no fallback: fontconfig's matcher would hand back some other family instead.
FontSet List(FcPattern* pattern, std::initializer_list<const char*> objects) {
    // Names the properties the results carry; one not listed here cannot be read from them later.
    // The null configuration below means the current one.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> set(FcObjectSetCreate());
    for (const char* object : objects) FcObjectSetAdd(set.get(), object);
    return FontSet(FcFontList(nullptr, pattern, set.get()));
}

Pattern FamilyPattern(const FontCatalog::Request& request) {
    Pattern pattern(FcPatternCreate());
    std::string storage;
    FcPatternAddString(pattern.get(), FC_FAMILY, FcText(request.family, storage));
    FcPatternAddString(pattern.get(), FC_STYLE, FcText(request.style, storage));
    std::unique_ptr<FcLangSet, LangSetDeleter> langs(FcLangSetCreate());
    FcLangSetAdd(langs.get(), FcText(request.lang, storage));
    // The pattern takes its own copy, so langs can be freed on return.
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs.get());
    return pattern;
}

// The character set of one face, cached: a label check asks for it once per text.
const FcCharSet* CharSetOf(const FontCatalog::Face& face) {
    static std::map<std::pair<std::string, int>, CharSet> cache;
    auto key = std::make_pair(face.path, face.index);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    Pattern pattern(FcPatternCreate());
    std::string storage;
    FcPatternAddString(pattern.get(), FC_FILE, FcText(face.path, storage));
    FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
    FontSet fonts = List(pattern.get(), {FC_CHARSET});
    // The pattern owns the set it hands out. FcCharSetCopy takes a reference of our own, which
    // keeps the set valid after fonts is freed.
    FcCharSet* found = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &found) == FcResultMatch)
        found = FcCharSetCopy(found);
    else
        found = nullptr;
    // A null result is cached too, so a face fontconfig does not list is looked up just once.
    return cache.emplace(key, CharSet(found)).first->second.get();
}

}  // namespace

bool FontCatalog::RequestFor(std::string_view langShort, Slot slot, Request& request) {
    for (const LanguageFonts& fonts : kLanguageFonts) {
        if (fonts.code != langShort) continue;
        // Whatever is not slot A gets the regular style.
        request = {std::string(fonts.family), std::string(slot == Slot::A ? kStyleA : kStyleB), std::string(fonts.lang)};
        return true;
    }
    return false;
}

std::string FontCatalog::Locate(const Request& request, Face& face) {
    const std::string name = "font family \"" + request.family + "\" (" + request.style + ", language " + request.lang + ")";
    if (!EnsureInit()) return "the font configuration could not be loaded, looking for " + name;
    Pattern pattern = FamilyPattern(request);
    FontSet fonts = List(pattern.get(), {FC_FILE, FC_INDEX});
    // Will point into memory owned by fonts, so it must be read before fonts goes out of scope.
    FcChar8* file = nullptr;
    int index = 0;
    if (!fonts || fonts->nfont == 0 || FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &file) != FcResultMatch)
        return name + " is not installed";
    // Without an index, the first face in the file is used.
    if (FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    face = {reinterpret_cast<const char*>(file), index};
    return "";
}

std::string FontCatalog::Find(std::string_view langShort, Slot slot, Face& face) {
    Request request;
    if (!RequestFor(langShort, slot, request)) return "no fonts are set for language code \"" + std::string(langShort) + "\"";
    return Locate(request, face);
}

// Characters come back in text order, repeated as often as they occur. If the face has no known
// character set, everything except control characters counts as missing.
std::vector<char32_t> FontCatalog::MissingCharacters(const Face& face, std::string_view utf8) {
    std::vector<char32_t> missing;
    const FcCharSet* charset = EnsureInit() ? CharSetOf(face) : nullptr;
    const auto* at = reinterpret_cast<const FcChar8*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    while (left > 0) {
        FcChar32 c = 0;
        // Returns the bytes used, so a two-byte letter moves the position by 2; zero or less means
        // the sequence is broken or cut short.
        int used = FcUtf8ToUcs4(at, &c, left);
        if (used <= 0) {  // broken UTF-8 draws as a box too
            missing.push_back(U'\uFFFD');
            // There is no known length to skip by, so the rest of the text goes unchecked.
            break;
        }
        at += used;
        left -= used;
        // Control characters such as line breaks and tabs need no glyph.
        if (c < 0x20 || c == 0x7F) continue;
        if (!charset || !FcCharSetHasChar(charset, c)) missing.push_back(c);
    }
    return missing;
}

}  // namespace kv
