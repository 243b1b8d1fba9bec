#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace kv {

class Sprite;

// A picture or a flat colour: simple, 9-sliced, or filled for progress bars and cooldowns.
class Image final : public Graphic {
    KV_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;  // null draws flat colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // horizontal fills from the right, vertical from the top
    bool preserveAspect = false;

    void Emit(DrawList& list, const UiRect& rect, float groupAlpha) override;

private:
    using Frame = RectTransform::Frame;
    void EmitSimple(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const;
    void EmitSliced(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const;
    void EmitFilled(DrawList& list, const Frame& frame, const UiRect& rect, const Color& color) const;
    UiRect Uv(const UiRect& fraction) const;
};

}  // namespace kv
