#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace kv {

namespace {

bool Unturned(const glm::mat2& turn) { return turn == glm::mat2(1.0f); }

// The object's turn about the screen's normal, in radians.
float ZTurn(const Quaternion& q) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    return glm::radians(QuaternionToEuler(q).z);
}

// A child's turn as seen through its parent's scale: a non-uniform scale applied after turning
// skews the child, so the turn is conjugated by that scale (a collapsed axis shows no skew).
glm::mat2 TurnUnder(const Vector2& parentScale, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    const bool skews = parentScale.x != parentScale.y && parentScale.x != 0.0f && parentScale.y != 0.0f;
    const float k = skews ? parentScale.y / parentScale.x : 1.0f;
    return {c, s * k, -s / k, c};  // columns: where x and y go
}

}  // namespace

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

// Unturned frames skip the arithmetic, so their quads and hit tests stay exact.
Vector2 RectTransform::Frame::Turn(const Vector2& unturned) const {
    return Unturned(turn) ? unturned : origin + turn * (unturned - origin);
}

Vector2 RectTransform::Frame::Unturn(const Vector2& canvasPoint) const {
    return Unturned(turn) ? canvasPoint : origin + glm::inverse(turn) * (canvasPoint - origin);
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* object) {
    if (!object) return {};
    if (object->GetComponent<Canvas>()) return {{0.0f, 0.0f}, {1.0f, 1.0f}, Canvas::Bounds()};
    const Transform* t = object->transform();
    const Transform* parentTransform = t->parent();
    Frame parent = FrameOf(parentTransform ? parentTransform->gameObject() : nullptr);
    const auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return parent;

    const UiRect& p = parent.local;
    const Vector2 lo = p.min() + rt->anchorMin * p.size();
    const Vector2 hi = p.min() + rt->anchorMax * p.size();
    const Vector2 size = (hi - lo) + rt->sizeDelta;
    // The Transform's own offset moves the rect too, as code that places widgets by their local
    // position (timers stacked in slots, item buttons in a column) expects.
    const Vector3& offset = t->localPosition();
    const Vector2 pivotInParent = lo + (hi - lo) * rt->pivot + rt->anchoredPosition + Vector2(offset.x, offset.y);
    const Vector3& s = t->localScale();
    Frame frame;
    frame.origin = parent.ToCanvas(pivotInParent);
    frame.scale = parent.scale * Vector2(s.x, s.y);
    frame.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    frame.turn = parent.turn * TurnUnder(parent.scale, ZTurn(t->localRotation()));
    return frame;
}

}  // namespace kv
