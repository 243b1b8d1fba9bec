/*
 * Forwards a body's settings, velocities, forces and sleep state to the current physics world
 * while the body holds a handle there, and otherwise works on the component's own fields. Setters
 * store the value locally first, then notify the world, so a value set before joining is kept.
 * Velocity and sleep getters prefer the world's answer and use the local field only without one.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace kv {

// A copy is a new body: it joins the world on its own when enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      freezeRotation_(other.freezeRotation_),
      interpolation_(other.interpolation_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

namespace {
// Zero is a valid handle; only negatives mean not joined. The result can still be null when no
// world is current, so callers must test it.
PhysicsWorld* WorldHolding(int32_t handle) { return handle >= 0 ? PhysicsWorld::Current() : nullptr; }
}  // namespace

void Rigidbody::Changed() {
    if (PhysicsWorld* w = WorldHolding(handle_)) w->BodyChanged(this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the division in AddForce finite: a mass of 0 becomes 0.0001.
    mass_ = std::max(mass, 1e-4f);
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (useGravity_ == gravity) return;
    useGravity_ = gravity;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    const PhysicsWorld* w = WorldHolding(handle_);
    return w ? w->Velocity(this) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (PhysicsWorld* w = WorldHolding(handle_)) w->SetVelocity(this, v);
}

Vector3 Rigidbody::angularVelocity() const {
    const PhysicsWorld* w = WorldHolding(handle_);
    return w ? w->AngularVelocity(this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    angularVelocity_ = v;
    if (PhysicsWorld* w = WorldHolding(handle_)) w->SetAngularVelocity(this, v);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (PhysicsWorld* w = WorldHolding(handle_)) {
        w->AddForce(this, force, static_cast<int>(mode));
        return;
    }
    // With no world, only these two modes act, and others leave the velocity alone. An impulse of
    // 10 on mass 2 adds 5.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    if (PhysicsWorld* w = WorldHolding(handle_)) w->SetSleeping(this, true);
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    if (PhysicsWorld* w = WorldHolding(handle_)) w->SetSleeping(this, false);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = WorldHolding(handle_);
    return w ? w->IsSleeping(this) : sleeping_;
}

void Rigidbody::OnEnable() {
    // Skips the handle test, which would turn away a body that has not joined yet.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyEnabled(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyDisabled(this);
}

}  // namespace kv
