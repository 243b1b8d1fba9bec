#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/LabelBitmap.h"

namespace kv {

class Font;
class Gradient;

// A label. The text is shaped and rasterised once per change of what it shows (text, font, size,
// wrap width) and the bitmap is reused every frame after that. Its colour, tint and fades colour
// the drawn quad (only a text with colour markup has its colour in the bitmap), as does a Gradient
// on the same object.
class Text final : public Graphic {
    KV_COMPONENT(Text)
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    std::shared_ptr<Font> font;  // null draws with Font::Default()
    int fontSize = 24;           // canvas units
    Anchor alignment = Anchor::MiddleCenter;
    bool wrap = true;  // break lines at the rect's width
    bool bestFit = false;  // shrink (down to minSize) until the text fits the rect
    // Without best fit, a text too wide for its rect (or with more lines than its height holds) is
    // drawn smaller, down to this share of fontSize, rather than running off its button.
    float shrinkFloor = 0.55f;
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;  // colour markup; off for names typed by players
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; }

    // The rasterised text, made again only when something it shows changed.
    const LabelBitmap* Bitmap();
    // The size the text was drawn at last (best fit may shrink it).
    int appliedFontSize() const { return appliedSize_; }
    // How many times this label was rasterised.
    int rasterCount() const { return rasterCount_; }
    // Of those, how many were composed from cached glyphs (simple text, no markup).
    int glyphPathCount() const { return glyphPathCount_; }
    // After Bitmap(): the text does not fit its rect even at the smallest size it may take.
    bool overflows() const { return overflows_; }
    // After Bitmap(): characters no installed face draws (shown as boxes).
    int missingGlyphs() const { return bitmap_ ? bitmap_->missingGlyphs : 0; }
    // Whether a text block of that extent (screen pixels) fits a rect (canvas units): never wider,
    // and no taller once it breaks into lines. With a pixel size, one line must fit the height too,
    // counted as a Latin line of that size: faces such as the Arabic one have tall line boxes, and
    // shrinking them to the rect by their own made them unreadable. A rect of no size holds a
    // free-standing label.
    static bool Fits(int width, int height, int lines, Vector2 box, float pixelsPerUnit, int pixelSize = 0);

    void Emit(DrawList& list, const UiRect& rect, float groupAlpha) override;

private:
    struct Key {
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        float shrinkFloor = 0.0f;
        Anchor alignment = Anchor::MiddleCenter;
        bool wrap = false, bestFit = false, richText = false;
        float lineSpacing = 0.0f;
        Vector3 rgb{0.0f};
        Vector2 box{0.0f};  // the rect, when wrapping or fitting depends on it
        float pixelsPerUnit = 0.0f;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    // Whether the text may colour parts of itself, so the bitmap holds every colour.
    bool InkInBitmap() const;
    void Rasterize(const Key& key);
    static void EmitBands(DrawList& list, const RectTransform::Frame& frame, const UiRect& quad, const LabelBitmap& bitmap,
                          const Gradient& gradient, const Color& tint, float alpha);

    Key key_;
    std::string shownText_;  // the text the bitmap shows
    std::shared_ptr<LabelBitmap> bitmap_;
    int appliedSize_ = 0;
    int rasterCount_ = 0;
    int glyphPathCount_ = 0;
    bool overflows_ = false;
};

}  // namespace kv
