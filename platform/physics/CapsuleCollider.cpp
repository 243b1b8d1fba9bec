/*
 * Keeps radius and height by magnitude and has each setter tell the world that the capsule
 * changed.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace kv {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // An axis outside the range goes to the nearest end, so 5 becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace kv
