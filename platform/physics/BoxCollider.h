/*
 * A box volume held as full edge lengths in local units, before its transform's scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace kv {

class BoxCollider final : public Collider {
    KV_COMPONENT(BoxCollider)
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    ColliderShape shape() const override;

private:
    Vector3 size_{1.0f};
};

}  // namespace kv
