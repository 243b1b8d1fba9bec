#pragma once
#include <cstdint>
#include <vector>

namespace kv {

// A decoded picture: RGBA8, four bytes per pixel, rows packed, row 0 at the top. The renderer
// turns it into a texture.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * 4; }
};

}  // namespace kv
