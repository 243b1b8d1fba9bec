/*
 * Stores a box's full edge lengths, made non-negative, and reports every change to the world.
 */
#include "platform/physics/BoxCollider.h"

namespace kv {

void BoxCollider::SetSize(const Vector3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace kv
