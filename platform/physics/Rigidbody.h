#pragma once
#include "platform/core/Component.h"

namespace kv {

enum class RigidbodyInterpolation { None, Interpolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A moving body made of the colliders at and below its object (down to the next Rigidbody). A
// dynamic body is moved by the physics step and writes its pose to the transform; a kinematic one
// follows its transform and pushes dynamic bodies out of its way. Setting the transform of a
// dynamic body moves it there at once, keeping its velocity.
class Rigidbody final : public Component {
    KV_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity);
    // Keeps the body upright: contacts never turn it.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // VelocityChange and Impulse act at once; Force and Acceleration over the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    int32_t handle_ = -1;  // slot in the physics world while registered
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool sleeping_ = false;  // kept while no world holds the body
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
};

}  // namespace kv
