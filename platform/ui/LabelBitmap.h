#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

// A label's text rasterised once, in screen pixels: straight-alpha RGBA, row 0 at the top.
struct LabelBitmap {
    int width = 0;
    int height = 0;
    int lines = 0;
    int missingGlyphs = 0;  // characters no face could draw, shown as boxes
    bool rightToLeft = false;  // the text reads from the right (Arabic)
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit it was made for
    std::vector<uint8_t> rgba;
    // Bumped when the pixels are drawn again in place (same object, maybe same size), so the
    // painter uploads them again into the space it already holds.
    uint32_t revision = 0;
    // The painter's hold on its copy in the label atlas; its space is given back with the bitmap.
    mutable std::shared_ptr<void> gpu;

    // Pixels with any coverage (a label with text but no ink drew nothing).
    int InkPixels() const;
};

}  // namespace kv
