/*
 * Result record for one ray hit; the raw pointers start null and own nothing they reference.
 */
#pragma once
#include "platform/core/Math.h"

namespace kv {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace kv
