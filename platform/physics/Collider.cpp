/*
 * Ties collision components to the physics world: enabling, disabling or changing a collider is
 * passed to the current world, if there is one. Bounds are computed straight from the transform
 * with the sizing rules the world uses for its shapes, so spheres and capsules take one radius
 * from the larger scale factors.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kv {

// A copy is a new collider: it joins the world on its own when enabled.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // An unregistered collider has nothing to update, since the world reads its shape when it
    // joins.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && handle_ >= 0) world->ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and passes over disabled bodies, so one
    // further up can take over.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderEnabled(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderDisabled(this);
}

namespace {
// The world box around a local box of half size `half` centred at `center`.
Bounds LocalBoxToWorld(const Transform* t, const Vector3& center, const Vector3& half) {
    const Matrix4& m = t->localToWorldMatrix();
    const Vector3 c = Vector3(m * Vector4(center, 1.0f));
    Vector3 e(0.0f);
    // Adds the absolute matrix columns: a unit box turned 45 degrees about z reaches 0.5 * 0.707 *
    // 2 = 0.707 in x and y.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * half[axis];
    return {c, e};
}
}  // namespace

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Transform* t = transform();
    const Vector3 scale = glm::abs(t->lossyScale());
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return LocalBoxToWorld(t, center_, s.size * 0.5f);
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            return {t->TransformPoint(center_), Vector3(r)};
        }
        case ColliderShape::Kind::Capsule: {
            const int a = s.direction;
            const float radial = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            const float r = s.radius * radial;
            // Radius 0.5 and height 2 under an axial scale of 3 give 3 - 0.5 = 2.5; a capsule
            // shorter than its caps gets 0 and is boxed as a sphere.
            const float halfLength = std::max(0.5f * s.height * scale[a] - r, 0.0f);
            Vector3 axis(0.0f);
            axis[a] = 1.0f;
            const Vector3 tip = t->rotation() * axis * halfLength;
            return {t->TransformPoint(center_), glm::abs(tip) + Vector3(r)};
        }
    }
    return {};
}

}  // namespace kv
