#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/LabelRasterizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace kv {

namespace {

int Column(Text::Anchor a) { return static_cast<int>(a) % 3; }
int Row(Text::Anchor a) { return static_cast<int>(a) / 3; }

LabelRasterizer::Align HorizontalAlign(Text::Anchor a) {
    const int column = Column(a);
    return column == 0 ? LabelRasterizer::Align::Left : column == 1 ? LabelRasterizer::Align::Center : LabelRasterizer::Align::Right;
}

// Enough bands that neighbours differ by a few colour levels; a label is rarely taller than this in
// screen pixels, and a band is never thinner than one.
constexpr int kMaxGradientBands = 64;

// The line box of the Latin face per pixel of font size (ascent plus descent).
constexpr float kLatinLineBox = 1.37f;

}  // namespace

Text::Key Text::CurrentKey() const {
    Key key;
    key.font = font ? font.get() : Font::Default().get();
    key.fontSize = fontSize;
    key.minSize = minSize;
    key.maxSize = maxSize;
    key.shrinkFloor = shrinkFloor;
    key.alignment = alignment;
    key.wrap = wrap;
    key.bestFit = bestFit;
    key.richText = richText;
    key.lineSpacing = lineSpacing;
    // The widget's tint (pressed, disabled) colours the drawn quad, not the bitmap: a button
    // press never makes its label again. So does the label's own colour, unless markup colours
    // parts of it: those parts keep their colour, so the rest takes the label's in the bitmap.
    key.rgb = InkInBitmap() ? Vector3(color.r, color.g, color.b) : Vector3(1.0f);
    key.box = RectTransform::FrameOf(gameObject()).local.size();
    key.pixelsPerUnit = Canvas::ScaleFactor();
    return key;
}

bool Text::InkInBitmap() const { return richText && text.find('<') != std::string::npos; }

const LabelBitmap* Text::Bitmap() {
    // The text is compared where it stands: a copy in the key would allocate every frame for a
    // label longer than a short string holds.
    Key key = CurrentKey();
    if (!bitmap_ || text != shownText_ || !(key == key_)) Rasterize(key);
    return bitmap_.get();
}

bool Text::Fits(int width, int height, int lines, Vector2 box, float pixelsPerUnit, int pixelSize) {
    if (box.x <= 1.0f || box.y <= 1.0f) return true;
    const float slack = 0.5f;
    if (width > box.x * pixelsPerUnit + slack) return false;
    if (lines > 1) return height <= box.y * pixelsPerUnit + slack;
    if (pixelSize <= 0) return true;
    // One line counts as tall as a Latin line of its size, whatever the face's own line box.
    return std::ceil(pixelSize * kLatinLineBox) <= box.y * pixelsPerUnit + slack;
}

void Text::Rasterize(const Key& key) {
    key_ = key;
    shownText_ = text;
    ++rasterCount_;
    overflows_ = false;
    if (!key.font || shownText_.empty()) {
        bitmap_ = std::make_shared<LabelBitmap>();
        appliedSize_ = key.fontSize;
        return;
    }
    const float ppu = key.pixelsPerUnit;
    LabelRasterizer::Settings settings;
    settings.wrapWidth = key.wrap ? key.box.x * ppu : 0.0f;
    settings.align = HorizontalAlign(key.alignment);
    settings.lineSpacing = key.lineSpacing;
    auto pixelsFor = [ppu](int size) { return std::max(1, static_cast<int>(std::lround(size * ppu))); };

    // Text of one colour and simple script is composed from cached glyphs into the bitmap this
    // label already has, when nothing else holds it: a counter changing every frame then
    // allocates nothing and keeps its place in the painter's atlas.
    bool simple = !InkInBitmap() && LabelRasterizer::IsSimple(shownText_, *key.font);
    std::vector<RichText::Run> runs;
    auto parse = [&] {
        if (runs.empty()) runs = RichText::Parse(shownText_, Color(key.rgb, 1.0f), key.richText);
    };
    auto measure = [&](int size) {
        settings.pixelSize = pixelsFor(size);
        LabelRasterizer rasterizer(*key.font, settings);
        LabelRasterizer::Extent extent;
        if (simple && rasterizer.MeasureSimple(shownText_, &extent)) return extent;
        simple = false;
        parse();
        return rasterizer.Measure(runs);
    };
    // Best fit takes the largest size in [minSize, maxSize] that fits; other labels keep their size
    // when it fits and otherwise shrink, down to the floor.
    int lo = key.minSize, hi = key.maxSize;
    if (!key.bestFit) {
        lo = std::max(1, static_cast<int>(std::ceil(key.fontSize * std::clamp(key.shrinkFloor, 0.0f, 1.0f))));
        hi = key.fontSize;
    }
    lo = std::min(lo, hi);
    int size = lo;
    // Best fit also keeps one line within the rect's height; other labels let one line stand taller.
    const auto fits = [&](const LabelRasterizer::Extent& e, int size) {
        return Fits(e.width, e.height, e.lines, key.box, ppu, key.bestFit ? pixelsFor(size) : 0);
    };
    if (const auto top = measure(hi); fits(top, hi)) {
        size = hi;
    } else {
        for (--hi; lo <= hi;) {
            const int mid = (lo + hi) / 2;
            const auto extent = measure(mid);
            if (fits(extent, mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    appliedSize_ = size;
    settings.pixelSize = pixelsFor(size);
    LabelRasterizer rasterizer(*key.font, settings);
    if (simple) {
        std::shared_ptr<LabelBitmap> reuse = bitmap_ && bitmap_.use_count() == 1 ? bitmap_ : std::make_shared<LabelBitmap>();
        if (rasterizer.ComposeSimple(shownText_, Color(key.rgb, 1.0f), *reuse)) {
            ++glyphPathCount_;
            reuse->pixelsPerUnit = ppu;
            overflows_ = !fits({reuse->width, reuse->height, reuse->lines, 0}, size);
            bitmap_ = std::move(reuse);
            return;
        }
    }
    parse();
    auto bitmap = rasterizer.Rasterize(runs);
    bitmap->pixelsPerUnit = ppu;
    overflows_ = !fits({bitmap->width, bitmap->height, bitmap->lines, 0}, size);
    bitmap_ = std::move(bitmap);
}

void Text::Emit(DrawList& list, const UiRect& rect, float groupAlpha) {
    const LabelBitmap* bitmap = Bitmap();
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return;
    const RectTransform::Frame frame = RectTransform::FrameOf(gameObject());
    const Vector2 size = Vector2(bitmap->width, bitmap->height) / bitmap->pixelsPerUnit * glm::abs(frame.scale);
    // A text that reads from the right starts at the right edge of a row, as left-aligned text
    // starts at the left one: the row is mirrored, the rect and the icons beside it are not.
    const int column = bitmap->rightToLeft && Column(alignment) == 0 ? 2 : Column(alignment);
    const float fx = column * 0.5f;
    const float fy = 1.0f - Row(alignment) * 0.5f;
    const UiRect quad{rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy, size.x, size.y};
    const float alpha = DrawColor(groupAlpha).a;
    // A bitmap drawn in white takes the label's colour here; one drawn in its colours only the tint.
    const Color ink = InkInBitmap() ? tint() : Color(color.r * tint().r, color.g * tint().g, color.b * tint().b, 1.0f);
    const Gradient* gradient = GetComponent<Gradient>();
    if (gradient && gradient->isActiveAndEnabled()) {
        EmitBands(list, frame, quad, *bitmap, *gradient, ink, alpha);
        return;
    }
    DrawCommand& cmd = AddCommand(list, frame, quad);
    cmd.label = bitmap;
    cmd.color = Color(ink.r, ink.g, ink.b, alpha);
}

// The painter colours a quad evenly, so a gradient is drawn as bands of the same bitmap, each
// coloured at its middle.
void Text::EmitBands(DrawList& list, const RectTransform::Frame& frame, const UiRect& quad, const LabelBitmap& bitmap,
                     const Gradient& gradient, const Color& tint, float alpha) {
    const bool vertical = gradient.GradientType == Gradient::Type::Vertical;
    const int pixels = vertical ? bitmap.height : bitmap.width;
    const int bands = std::clamp(pixels, 1, kMaxGradientBands);
    const float share = 1.0f / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float from = i * share;  // from the bottom (left) edge
        const UiRect band = vertical ? UiRect{quad.x, quad.y + quad.height * from, quad.width, quad.height * share}
                                     : UiRect{quad.x + quad.width * from, quad.y, quad.width * share, quad.height};
        DrawCommand& cmd = AddCommand(list, frame, band);
        cmd.uv = vertical ? UiRect{0.0f, 1.0f - from - share, 1.0f, share} : UiRect{from, 0.0f, share, 1.0f};  // v = 0 is the top row
        cmd.label = &bitmap;
        const Color c = gradient.ColorAt(from + share * 0.5f) * Color(tint.r, tint.g, tint.b, 1.0f);
        cmd.color = Color(c.r, c.g, c.b, c.a * alpha);
    }
}

}  // namespace kv
