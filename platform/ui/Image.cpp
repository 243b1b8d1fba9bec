#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace kv {

namespace {

// The largest rect of this aspect centred in `rect`.
UiRect FitAspect(const UiRect& rect, float aspect) {
    if (rect.height <= 0.0f || aspect <= 0.0f) return rect;
    if (rect.width / rect.height > aspect) {
        const float w = rect.height * aspect;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    const float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

struct FillCut {
    UiRect shown;                       // the part of the rect drawn
    UiRect fraction{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the picture in it
};

// A linear fill shows a strip of the rect; a radial one shows all of it and cuts in the painter.
FillCut CutFill(const UiRect& rect, float amount, Image::FillMethod method, bool fromEnd) {
    FillCut cut{rect};
    if (method == Image::FillMethod::Horizontal) {
        cut.fraction.width = amount;
        cut.fraction.x = fromEnd ? 1.0f - amount : 0.0f;
        cut.shown.width = rect.width * amount;
        cut.shown.x = rect.x + rect.width * cut.fraction.x;
    } else if (method == Image::FillMethod::Vertical) {
        cut.fraction.height = amount;
        cut.fraction.y = fromEnd ? 0.0f : 1.0f - amount;  // v runs down, the fill grows up
        cut.shown.height = rect.height * amount;
        cut.shown.y = rect.y + (fromEnd ? rect.height * (1.0f - amount) : 0.0f);
    }
    return cut;
}

}  // namespace

UiRect Image::Uv(const UiRect& fraction) const { return sprite ? sprite->UvOf(fraction) : fraction; }

void Image::Emit(DrawList& list, const UiRect& rect, float groupAlpha) {
    const Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    const Frame frame = RectTransform::FrameOf(gameObject());
    UiRect r = preserveAspect && sprite ? FitAspect(rect, sprite->aspect()) : rect;
    if (type == Type::Filled) {
        EmitFilled(list, frame, r, c);
    } else if (type == Type::Sliced && sprite && sprite->sliced()) {
        EmitSliced(list, frame, r, c);
    } else {
        EmitSimple(list, frame, r, c);
    }
}

void Image::EmitSimple(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const {
    DrawCommand& cmd = AddCommand(list, frame, rect);
    cmd.uv = Uv({0.0f, 0.0f, 1.0f, 1.0f});
    cmd.color = color;
    cmd.texture = sprite ? sprite->texture() : nullptr;
}

void Image::EmitSliced(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const {
    const Vector4 b = sprite->border();  // left, bottom, right, top in texture pixels
    const UiRect& region = sprite->region();
    const float ppu = sprite->pixelsPerUnit();
    // Corners shrink together when the rect is smaller than the borders.
    const float shrink = std::min({1.0f, rect.width / std::max(1e-3f, (b.x + b.z) / ppu),
                                   rect.height / std::max(1e-3f, (b.y + b.w) / ppu)});
    const float xs[4] = {rect.x, rect.x + b.x / ppu * shrink, rect.x + rect.width - b.z / ppu * shrink, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y / ppu * shrink, rect.y + rect.height - b.w / ppu * shrink, rect.y + rect.height};
    // Fractions of the region, u left to right, v top to bottom.
    const float us[4] = {0.0f, b.x / region.width, 1.0f - b.z / region.width, 1.0f};
    const float vs[4] = {1.0f, 1.0f - b.y / region.height, b.w / region.height, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const UiRect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
            DrawCommand& cmd = AddCommand(list, frame, cell);
            cmd.uv = Uv({us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]});
            cmd.color = color;
            cmd.texture = sprite->texture();
        }
    }
}

void Image::EmitFilled(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const FillCut cut = CutFill(rect, amount, fillMethod, fillFromEnd);
    DrawCommand& cmd = AddCommand(list, frame, cut.shown);
    cmd.uv = Uv(cut.fraction);
    cmd.color = color;
    cmd.texture = sprite ? sprite->texture() : nullptr;
    if (fillMethod == FillMethod::Radial360) {
        cmd.fill = DrawCommand::Fill::Radial;
        cmd.fillAmount = amount;
    }
}

}  // namespace kv
