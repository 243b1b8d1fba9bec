#pragma once
#include "platform/core/Math.h"

namespace kv {

// An axis-aligned rectangle in canvas units: x right, y up, (x, y) its lower-left corner.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    UiRect Intersect(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

inline UiRect UiRect::Intersect(const UiRect& o) const {
    const Vector2 lo = glm::max(min(), o.min());
    const Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace kv
