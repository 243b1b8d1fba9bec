#pragma once
#include <span>

#include "platform/core/Math.h"

namespace kv {

class Collider;
class GameObject;
class Rigidbody;

// One point of a touch, in world space, seen from the object receiving the callback: the normal
// points from the other collider towards this one.
struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter and OnCollisionExit receive. The pointers and points are valid only during
// the callback; keep Ref handles to hold on to the objects. Exit carries no points.
struct ContactInfo {
    Collider* collider = nullptr;    // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;  // the body the other collider belongs to, if any
    Collider* thisCollider = nullptr;
    std::span<const ContactPoint> contacts;
};

}  // namespace kv
