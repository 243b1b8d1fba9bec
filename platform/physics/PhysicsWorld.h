#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace kv {

class Collider;
class Rigidbody;

// The simulation of one engine: it steps on every fixed step, then calls OnCollisionEnter,
// OnTriggerEnter and OnCollisionExit on the components of the objects involved, ordered by the
// colliders' joining order. Colliders and bodies join when enabled and leave when disabled or
// destroyed. Only colliders whose transforms changed are touched in a step.
class PhysicsWorld final : public EngineSystem {
public:
    // Joins the current engine and takes in every enabled collider already in the scene.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    // Brings the world up to date with the scene and runs collision detection once without moving
    // anything, so the first live step does not pay for building the pair cache; call after loading.
    void WarmUp();

    void BeginFrame() override;
    void PhysicsStep(float dt) override;
    void Animate(float dt) override;

    // Same as the Physics queries, on this world.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 bool hitTriggers, RaycastHit* hit);
    int OverlapSphere(const Vector3& center, float radius, unsigned layerMask, bool hitTriggers,
                      std::vector<Collider*>* results);

    void SetGravity(const Vector3& g);
    size_t colliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    void ColliderChanged(Collider* c);
    void BodyEnabled(Rigidbody* rb);
    void BodyDisabled(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    Rigidbody* BodyOf(const Collider* c) const;
    Vector3 Velocity(const Rigidbody* rb) const;
    void SetVelocity(Rigidbody* rb, const Vector3& v);
    Vector3 AngularVelocity(const Rigidbody* rb) const;
    void SetAngularVelocity(Rigidbody* rb, const Vector3& w);
    void AddForce(Rigidbody* rb, const Vector3& force, int mode);
    void SetSleeping(Rigidbody* rb, bool sleeping);
    bool IsSleeping(const Rigidbody* rb) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
