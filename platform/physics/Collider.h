#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"

namespace kv {

class Rigidbody;

// The solid a collider stands for, free of any physics-library type.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1.0f};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

// A collision volume on an object, in the object's local frame and scaled by its transform. It
// belongs to the nearest Rigidbody at or above its object; without one it is static and follows its
// transform wherever it moves. Triggers report entries but never push.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    // The world-space box around the volume as its transform places it now.
    Bounds bounds() const;
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when their dimensions change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    int32_t handle_ = -1;  // slot in the physics world while registered
    bool isTrigger_ = false;
    Vector3 center_{0.0f};
};

}  // namespace kv
