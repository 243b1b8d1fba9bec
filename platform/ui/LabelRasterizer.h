#pragma once
#include <memory>
#include <string_view>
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

    // Whether a text of one colour may be composed from cached glyphs: one line of Latin script
    // (printable ASCII, Latin-1 and Latin Extended-A letters) that the font draws itself, so no
    // shaping, reordering, fallback face or CJK line breaking is involved. MeasureSimple and
    // ComposeSimple may still send it to the full path: a pair the face kerns or joins (a
    // ligature), or a line that could wrap at the rect's width.
    static bool IsSimple(std::string_view utf8, const Font& font);
    // The extent of a simple text from cached glyphs; false when it needs the full path after all
    // (it is wider than the wrap width and has a space to break at).
    bool MeasureSimple(std::string_view utf8, Extent* extent);
    // Composes a simple text into out, reusing its pixel buffer (nothing is allocated when the
    // buffer is large enough and every glyph was seen before); bumps out.revision. False, with out
    // untouched, when the text needs the full path.
    bool ComposeSimple(std::string_view utf8, const Color& color, LabelBitmap& out);

private:
    struct Layout;
    const Font& font_;
    Settings settings_;
};

}  // namespace kv
