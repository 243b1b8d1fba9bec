#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/LabelBitmap.h"
#include "platform/ui/RichText.h"

namespace kv {

class Font;

// Lays out and rasterises coloured runs of text: shaping by the font library (Arabic joined and
// right to left), greedy line breaking at spaces and between CJK characters, and the visual
// reordering of mixed-direction lines.
class LabelRasterizer {
public:
    enum class Align { Left, Center, Right };
    struct Settings {
        int pixelSize = 16;
        float wrapWidth = 0.0f;  // pixels; 0 keeps each paragraph on one line
        Align align = Align::Left;
        float lineSpacing = 1.0f;
    };
    struct Extent {
        int width = 0;
        int height = 0;
        int lines = 0;
        int missingGlyphs = 0;  // characters no face can draw
    };

    LabelRasterizer(const Font& font, const Settings& settings);
    ~LabelRasterizer();

    Extent Measure(const std::vector<RichText::Run>& runs);
    std::shared_ptr<LabelBitmap> Rasterize(const std::vector<RichText::Run>& runs);

private:
    struct Layout;
    const Font& font_;
    Settings settings_;
};

}  // namespace kv
