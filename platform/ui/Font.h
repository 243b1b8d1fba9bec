#pragma once
#include <map>
#include <memory>
#include <string>

struct _TTF_Font;

namespace kv {

// A font face from a file (and a face index inside a collection), opened at each pixel size a
// label asks for and kept open. Game code shares these as std::shared_ptr<Font>.
class Font {
public:
    // The font, or null with *error naming the file.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0, std::string* error = nullptr);
    // Bold Noto Sans, for labels nobody gave a font; null when it is not installed.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    // Whether the face has a glyph of its own for this character (no missing-glyph box).
    bool HasGlyph(char32_t c) const;
    // The face that draws the characters this one lacks (the default face), or null for the
    // default face itself.
    const Font* fallback() const;

    // The face at a pixel size, for the label rasteriser; null when it cannot be opened.
    _TTF_Font* AtSize(int pixelSize) const;

private:
    Font(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {}
    std::string path_;
    int faceIndex_;
    mutable std::map<int, _TTF_Font*> sizes_;
};

}  // namespace kv
