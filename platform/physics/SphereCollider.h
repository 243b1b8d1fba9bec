/*
 * A collider that is fully described by one radius, from which shape() builds a fresh description
 * per call.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace kv {

class SphereCollider final : public Collider {
    KV_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace kv
