#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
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

}  // namespace

Text::Key Text::CurrentKey() const {
    Key key;
    key.text = text;
    key.font = font ? font.get() : Font::Default().get();
    key.fontSize = fontSize;
    key.minSize = minSize;
    key.maxSize = maxSize;
    key.alignment = alignment;
    key.wrap = wrap;
    key.bestFit = bestFit;
    key.richText = richText;
    key.lineSpacing = lineSpacing;
    const Color c = color * tint();
    key.rgb = Vector3(c.r, c.g, c.b);
    if (wrap || bestFit) key.box = RectTransform::FrameOf(gameObject()).local.size();
    key.pixelsPerUnit = Canvas::ScaleFactor();
    return key;
}

const LabelBitmap* Text::Bitmap() {
    Key key = CurrentKey();
    if (!bitmap_ || !(key == key_)) Rasterize(key);
    return bitmap_.get();
}

void Text::Rasterize(const Key& key) {
    key_ = key;
    ++rasterCount_;
    if (!key.font || key.text.empty()) {
        bitmap_ = std::make_shared<LabelBitmap>();
        appliedSize_ = key.fontSize;
        return;
    }
    const auto runs = RichText::Parse(key.text, Color(key.rgb, 1.0f), key.richText);
    const float ppu = key.pixelsPerUnit;
    LabelRasterizer::Settings settings;
    settings.wrapWidth = key.wrap ? key.box.x * ppu : 0.0f;
    settings.align = HorizontalAlign(key.alignment);
    settings.lineSpacing = key.lineSpacing;
    auto pixelsFor = [ppu](int size) { return std::max(1, static_cast<int>(std::lround(size * ppu))); };

    int size = key.fontSize;
    if (key.bestFit) {
        // The largest size in [minSize, maxSize] whose text block fits the rect.
        int lo = std::min(key.minSize, key.maxSize), hi = key.maxSize;
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            settings.pixelSize = pixelsFor(mid);
            const auto extent = LabelRasterizer(*key.font, settings).Measure(runs);
            const bool fits = extent.height <= key.box.y * ppu + 0.5f && (key.wrap || extent.width <= key.box.x * ppu + 0.5f);
            if (fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    appliedSize_ = size;
    settings.pixelSize = pixelsFor(size);
    auto bitmap = LabelRasterizer(*key.font, settings).Rasterize(runs);
    bitmap->pixelsPerUnit = ppu;
    bitmap_ = std::move(bitmap);
}

void Text::Emit(DrawList& list, const UiRect& rect, float groupAlpha) {
    const LabelBitmap* bitmap = Bitmap();
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return;
    const RectTransform::Frame frame = RectTransform::FrameOf(gameObject());
    const Vector2 size = Vector2(bitmap->width, bitmap->height) / bitmap->pixelsPerUnit * glm::abs(frame.scale);
    const float fx = Column(alignment) * 0.5f;
    const float fy = 1.0f - Row(alignment) * 0.5f;
    DrawCommand& cmd = AddCommand(list);
    cmd.rect = {rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy, size.x, size.y};
    cmd.label = bitmap;
    cmd.color = Color(1.0f, 1.0f, 1.0f, DrawColor(groupAlpha).a);
}

}  // namespace kv
