#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/ui/FontCatalog.h"

namespace kv {

namespace {

constexpr int kProbeSize = 32;
constexpr int kMaxPixelSize = 512;

bool EnsureTtf() {
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string* error) {
    if (!EnsureTtf()) {
        if (error) *error = std::string("the font library could not start: ") + TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, faceIndex));
    if (!font->AtSize(kProbeSize)) {
        if (error) *error = "font \"" + path + "\" face " + std::to_string(faceIndex) + " cannot be opened: " + TTF_GetError();
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        FontCatalog::Face face;
        return FontCatalog::Find("EN", FontCatalog::Slot::A, face).empty() ? Load(face.path, face.index) : nullptr;
    }();
    return font;
}

Font::~Font() {
    for (auto& [size, face] : sizes_) TTF_CloseFont(face);
}

bool Font::HasGlyph(char32_t c) const {
    TTF_Font* face = AtSize(kProbeSize);
    return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) != 0;
}

const Font* Font::fallback() const {
    const Font* base = Default().get();
    return base == this ? nullptr : base;
}

_TTF_Font* Font::AtSize(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    TTF_Font* face = TTF_OpenFontIndex(path_.c_str(), pixelSize, faceIndex_);
    if (face) sizes_.emplace(pixelSize, face);
    return face;
}

}  // namespace kv
