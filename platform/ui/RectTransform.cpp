#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace kv {

void RectTransform::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {-2.0f * margin, -2.0f * margin};
}

Vector2 RectTransform::Size() const { return FrameOf(gameObject()).local.size(); }

UiRect RectTransform::CanvasRect() const { return FrameOf(gameObject()).ToCanvas(); }

UiRect RectTransform::Frame::ToCanvas() const {
    const Vector2 a = origin + scale * local.min();
    const Vector2 b = origin + scale * local.max();
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* object) {
    if (!object) return {};
    if (object->GetComponent<Canvas>()) return {{0.0f, 0.0f}, {1.0f, 1.0f}, Canvas::Bounds()};
    const Transform* parentTransform = object->transform()->parent();
    Frame parent = FrameOf(parentTransform ? parentTransform->gameObject() : nullptr);
    const auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return parent;

    const UiRect& p = parent.local;
    const Vector2 lo = p.min() + rt->anchorMin * p.size();
    const Vector2 hi = p.min() + rt->anchorMax * p.size();
    const Vector2 size = (hi - lo) + rt->sizeDelta;
    // The Transform's own offset moves the rect too, as code that places widgets by their local
    // position (timers stacked in slots, item buttons in a column) expects.
    const Vector3& offset = object->transform()->localPosition();
    const Vector2 pivotInParent = lo + (hi - lo) * rt->pivot + rt->anchoredPosition + Vector2(offset.x, offset.y);
    const Vector3& s = object->transform()->localScale();
    Frame frame;
    frame.origin = parent.origin + parent.scale * pivotInParent;
    frame.scale = parent.scale * Vector2(s.x, s.y);
    frame.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return frame;
}

}  // namespace kv
