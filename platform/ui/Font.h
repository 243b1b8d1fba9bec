#pragma once
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace kv {

// A font face from a file (and a face index inside a collection), opened once, when a label first
// draws with it, and resized to the pixel size each label asks for. Loading the same face twice
// hands back the same Font; game code shares these as std::shared_ptr<Font>.
class Font {
public:
    // The font, or null with *error naming the file when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0, std::string* error = nullptr);
    // Bold Noto Sans, for labels nobody gave a font; null when it is not installed.
    static std::shared_ptr<Font> Default();
    // Open font handles of every face, for the memory figures.
    static int OpenHandles();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    // Whether the face has a glyph of its own for this character (no missing-glyph box).
    bool HasGlyph(char32_t c) const;
    // The faces that draw the characters this one lacks, in order of preference: Latin, Arabic,
    // then CJK, each but this face itself.
    const std::vector<const Font*>& fallbacks() const;
    // The first of them, or null when there is none.
    const Font* fallback() const;

    // The face resized to a pixel size, for the label rasteriser; null when it cannot be opened.
    // Valid until the next call on this font.
    _TTF_Font* AtSize(int pixelSize) const;

private:
    Font(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {}
    // The faces that together draw every script of the game's languages; kept for the process.
    static const std::vector<std::shared_ptr<Font>>& FallbackChain();
    _TTF_Font* Handle() const;

    std::string path_;
    int faceIndex_;
    mutable _TTF_Font* handle_ = nullptr;
    mutable int size_ = 0;
    mutable bool fallbacksKnown_ = false;
    mutable std::vector<const Font*> fallbacks_;
};

}  // namespace kv
