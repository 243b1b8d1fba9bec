#pragma once
#include "platform/physics/Collider.h"

namespace kv {

// A cylinder with half-sphere ends; `height` runs end to end along the axis `direction`.
class CapsuleCollider final : public Collider {
    KV_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace kv
