/*
 * Stores the radius as an absolute value, so -2 becomes 2, before ShapeChanged reports the change.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace kv {

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace kv
