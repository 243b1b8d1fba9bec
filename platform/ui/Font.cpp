/*
 * Shares font faces by path and index and opens each one lazily. Load checks the file and
 * registers a Font without touching its glyphs; Handle opens the face on first use, and AtSize
 * resizes that single handle, so a caller must finish with one size before asking for another. The
 * registry holds weak pointers, so it keeps no face alive, while the default font and the fallback
 * chain hold theirs for the process.
 */
#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ui/FontCatalog.h"

namespace kv {

namespace {

constexpr int kProbeSize = 32;
constexpr int kMaxPixelSize = 512;

int openHandles = 0;

// Follows links, and turns away directories and other things that are not regular files.
bool ReadableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Tried once; a failed start is remembered and not repeated.
bool EnsureTtf() {
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

// Every face loaded so far, so a face asked for by several languages is opened once. Never
// destroyed: fonts held by other static objects outlive any static map.
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Loaded() {
    static auto* loaded = new std::map<std::pair<std::string, int>, std::weak_ptr<Font>>();
    return *loaded;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string* error) {
    if (!EnsureTtf()) {
        if (error) *error = std::string("the font library could not start: ") + TTF_GetError();
        return nullptr;
    }
    auto& loaded = Loaded();
    const auto key = std::make_pair(path, faceIndex);
    // An entry may outlive its font for a moment, so the weak pointer has to be locked before use.
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto font = it->second.lock()) return font;
    // The face itself opens when a label first draws with it: every language's fonts are loaded
    // at start, and most of them (a CJK face is large) are never drawn in a session.
    if (!ReadableFile(path)) {
        if (error) *error = "font \"" + path + "\" face " + std::to_string(faceIndex) + " cannot be opened: no readable file";
        return nullptr;
    }
    // make_shared cannot reach the private constructor.
    std::shared_ptr<Font> font(new Font(path, faceIndex));
    loaded[key] = font;
    return font;
}

const std::vector<std::shared_ptr<Font>>& Font::FallbackChain() {
    static const std::vector<std::shared_ptr<Font>> chain = [] {
        std::vector<std::shared_ptr<Font>> faces;
        if (auto latin = Font::Default()) faces.push_back(std::move(latin));
        for (const char* code : {"SA", "JP"}) {
            FontCatalog::Face face;
            // Find returns an error text, so an empty string means the face was found. A language
            // without an installed font is left out of the chain.
            if (!FontCatalog::Find(code, FontCatalog::Slot::A, face).empty()) continue;
            if (auto font = Load(face.path, face.index)) faces.push_back(std::move(font));
        }
        return faces;
    }();
    return chain;
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        FontCatalog::Face face;
        return FontCatalog::Find("EN", FontCatalog::Slot::A, face).empty() ? Load(face.path, face.index) : nullptr;
    }();
    return font;
}

int Font::OpenHandles() { return openHandles; }

Font::~Font() {
    if (handle_) {
        TTF_CloseFont(handle_);
        --openHandles;
    }
    auto& loaded = Loaded();
    // The entry is erased only if it has expired; a newer Font for the same face may have taken it
    // over, and that one must stay listed.
    if (auto it = loaded.find({path_, faceIndex_}); it != loaded.end() && it->second.expired()) loaded.erase(it);
}

// Opens the face if needed. One that cannot be opened counts as having no glyphs.
bool Font::HasGlyph(char32_t c) const {
    TTF_Font* face = Handle();
    return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) != 0;
}

const std::vector<const Font*>& Font::fallbacks() const {
    if (!fallbacksKnown_) {
        fallbacksKnown_ = true;
        // Plain pointers are enough, because the static chain keeps its faces alive.
        for (const auto& face : FallbackChain())
            if (face.get() != this) fallbacks_.push_back(face.get());
    }
    return fallbacks_;
}

const Font* Font::fallback() const {
    const auto& faces = fallbacks();
    return faces.empty() ? nullptr : faces.front();
}

_TTF_Font* Font::Handle() const {
    // A failed open is not remembered, so the next call tries again.
    if (!handle_) {
        handle_ = TTF_OpenFontIndex(path_.c_str(), kProbeSize, faceIndex_);
        if (!handle_) return nullptr;
        ++openHandles;
        size_ = kProbeSize;
    }
    return handle_;
}

_TTF_Font* Font::AtSize(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    TTF_Font* face = Handle();
    if (!face) return nullptr;
    // size_ changes just after a successful resize, so a failed one is tried again next time.
    if (pixelSize != size_) {
        if (TTF_SetFontSize(face, pixelSize) != 0) return nullptr;
        size_ = pixelSize;
    }
    return face;
}

}  // namespace kv
