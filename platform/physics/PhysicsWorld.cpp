/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies and turns its contacts
 * into component callbacks. Registered components hold a slot number in handle_, and Bullet
 * objects carry the same number in their user index, so results lead back to components. Joining
 * goes through a pending queue that the next sync empties; leaving happens at once. A step syncs
 * moved transforms in, simulates, stops fast bodies at what they hit, writes poses back and
 * compares touches with the previous step. Queries sync first as well, so they see the scene as it
 * is now.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kv {
namespace {
PhysicsWorld* g_world = nullptr;

constexpr int kColliderTag = 0;
constexpr int kBodyTag = 1;
constexpr float kMaxMargin = 0.04f;
constexpr float kFarRay = 1.0e5f;  // stands in for an unlimited ray

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 ToKv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The Quaternion constructor takes w first, while Bullet's takes it last, so the order differs
// between the two directions.
Quaternion ToKv(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

enum class Motion { Static, Kinematic, Dynamic };

// Pose of an object without its scale (physics poses never carry scale).
btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

btTransform ColliderPose(const Collider* c) {
    const Transform* t = c->transform();
    // The centre goes through the full transform, so scale moves the offset although the pose
    // itself carries none: centre (1, 0, 0) under scale 2 lies 2 units out.
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(c->center())));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    // The squared limit means a distance of 1e-6. The dot product is taken by magnitude because q
    // and -q are the same rotation.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Bullet scales shapes per axis; these factors give the sizes a scaled transform shows.
btVector3 ShapeScaling(const ColliderShape& s, const Vector3& lossy) {
    const Vector3 scale = glm::abs(lossy);
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return ToBt(glm::max(scale, Vector3(1e-4f)));
        case ColliderShape::Kind::Sphere: {
            const float m = std::max({scale.x, scale.y, scale.z, 1e-4f});
            return {m, m, m};
        }
        case ColliderShape::Kind::Capsule: {
            const int a = s.direction;
            const float radial = std::max({scale[(a + 1) % 3], scale[(a + 2) % 3], 1e-4f});
            // Bullet stretches the cylinder apart from the caps, so the axial factor is solved for
            // the wanted end-to-end length. Radius 0.5, height 2 and scale 3 along the axis: the
            // half cylinder is 0.5, the wanted one 1 * 3 - 0.5 = 2.5, the factor 5.
            const float halfCylinder = 0.5f * s.height - s.radius;
            const float wanted = 0.5f * s.height * scale[a] - s.radius * radial;
            // A capsule with no cylinder is a sphere; dividing by its near-zero half length would
            // blow up, so it gets a factor of 1.
            const float axial = halfCylinder > 1e-6f ? std::max(wanted / halfCylinder, 1e-4f) : 1.0f;
            btVector3 f(radial, radial, radial);
            f[a] = axial;
            return f;
        }
    }
    return {1, 1, 1};
}

// Builds the shape at its unscaled size; ApplyScaling adds the transform's scale later, so a
// rescale needs no new shape.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(glm::max(s.size * 0.5f, Vector3(1e-4f))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet counts only the cylinder between the caps as height: 2 end to end with radius
            // 0.5 leaves 1. A height below two radii leaves 0, a sphere.
            const float cylinder = std::max(s.height - 2.0f * r, 0.0f);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// Thin boxes keep their true size: the margin never exceeds a fraction of the thinnest side.
void ApplyScaling(btCollisionShape* shape, const ColliderShape& s, const Vector3& lossy) {
    // Scaling goes first because the half extents read below already include it.
    shape->setLocalScaling(ShapeScaling(s, lossy));
    if (s.kind != ColliderShape::Kind::Box) return;
    auto* box = static_cast<btBoxShape*>(shape);
    const btVector3 half = box->getHalfExtentsWithMargin();
    // A box 0.1 thick has half extent 0.05 and gets a margin of 0.02; from a half extent of 0.1
    // upwards the 0.04 cap applies. Bullet takes a box's margin out of its inside, so the outer
    // size stays.
    box->setMargin(std::min(kMaxMargin, 0.4f * half[half.minAxis()]));
}

// Whether a world point lies inside a collider's volume (rays starting inside it ignore it).
bool VolumeContains(const Collider* c, const Vector3& world) {
    const ColliderShape s = c->shape();
    const Transform* t = c->transform();
    // Measured in world space, because the sphere stays round under uneven scale and takes the
    // largest factor.
    if (s.kind == ColliderShape::Kind::Sphere) {
        const Vector3 scale = glm::abs(t->lossyScale());
        const float r = s.radius * std::max({scale.x, scale.y, scale.z});
        return glm::length(world - t->TransformPoint(c->center())) < r;
    }
    const Vector3 local = t->InverseTransformPoint(world) - c->center();
    if (s.kind == ColliderShape::Kind::Box) {
        const Vector3 d = glm::abs(local) - s.size * 0.5f;
        return d.x < 0 && d.y < 0 && d.z < 0;
    }
    const int a = s.direction;
    Vector3 onAxis(0.0f);
    // The nearest point on the capsule's core line. With radius 0.5, height 2 and axis y, the
    // local point (0.3, 0.7, 0) clamps to y 0.5 and lies 0.36 away, so it is inside.
    onAxis[a] = std::clamp(local[a], -std::max(0.5f * s.height - s.radius, 0.0f),
                           std::max(0.5f * s.height - s.radius, 0.0f));
    return glm::length(local - onAxis) < s.radius;
}

// The lower slot fills the upper 32 bits, so (7, 3) and (3, 7) give the same key and sorting keys
// orders pairs by lower slot, then higher.
uint64_t PairKey(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
           static_cast<uint32_t>(std::max(a, b));
}

// The components that hear about a collider's touches: those of its object and, when the collider
// sits below its body's object, those of the body's object too.
template <class Fn>
void ForEachListener(Collider* c, Fn&& fn) {
    GameObject* objects[2] = {c->gameObject(), nullptr};
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        const Ref<GameObject> alive(go);
        // A callback may destroy or deactivate the object or change its component list, so the
        // conditions are tested again before each call and the list is walked by index.
        for (size_t i = 0; alive && go->activeInHierarchy() && i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            fn(comp);
        }
    }
}

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms (3.6 MB); a run
// touches a few dozen pairs at once, and any beyond the pools come from Bullet's recycled blocks.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct ColliderEntry {
        Collider* collider = nullptr;  // null while the slot is free
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // null for a solid collider inside a body
        ColliderShape desc;
        // Body slot, or -1 for a static collider. Triggers on a body have it set too, although
        // they keep an object of their own.
        int32_t body = -1;
        btTransform local = btTransform::getIdentity();  // pose inside the body
        uint32_t version = 0;
        Vector3 scale{1.0f};
    };
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<int32_t> children;  // collider slots in compound order
        std::vector<int32_t> followers;  // trigger slots that move with the body
        bool inWorld = false;
        // Set when game code moved a kinematic body, so the next WriteBack does not put it to
        // rest.
        bool moved = false;
        bool showsInterpolated = false;  // the transform holds a pose between two steps
        btVector3 before{0, 0, 0};  // centre of the swept sphere before the step
        // Transform version when physics last wrote or read it. A different one means that game
        // code moved the object.
        uint32_t writtenVersion = 0;
        btTransform previous = btTransform::getIdentity();
        btTransform current = btTransform::getIdentity();
    };
    struct Endpoint {
        int layer = 0;
        Motion motion = Motion::Static;
        bool trigger = false;
        int32_t body = -1;
    };
    struct RawPoint {
        Vector3 point;
        Vector3 normalToLow;  // points towards the collider with the lower slot
        float separation;
    };
    struct Touch {
        uint64_t key;
        int32_t low, high;
        bool trigger;
        int32_t first, count;
        bool operator<(const Touch& o) const { return key < o.key; }
    };
    struct Event {
        enum Kind { Enter, Trigger, Exit } kind;
        // Held as Ref because a callback for an earlier event may remove either collider before
        // this one is sent.
        Ref<Collider> low, high;
        int32_t first, count;
    };

    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl* impl) : btCollisionDispatcher(config), impl_(impl) {}
        // Bullet asks twice: the pair filter below decides which overlapping boxes become pairs,
        // and this is asked when such a pair is about to be tested closely. Both use ShouldPair in
        // place of Bullet's own group masks.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return impl_->ShouldPair(a, b);
        }

    private:
        Impl* impl_;
    };
    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(Impl* impl) : impl_(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return impl_->ShouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                                     static_cast<const btCollisionObject*>(b->m_clientObject));
        }

    private:
        Impl* impl_;
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above, so they must be declared before it: they
    // are then built first and destroyed after it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{this};

    std::vector<ColliderEntry> colliders;
    std::vector<int32_t> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int32_t> freeBodies;
    std::vector<Ref<Collider>> pending;
    std::vector<Collider*> stale;  // scratch for re-registration
    uint64_t syncedStamp = ~0ull;  // the transform stamp the last full sync saw

    // Kept sorted and free of duplicates, which the merge in QueueEvents relies on.
    std::vector<uint64_t> touching;  // keys of the pairs that touched after the last step
    std::vector<Touch> touches;
    std::vector<RawPoint> points;
    std::vector<Event> events;
    std::vector<ContactPoint> delivered;

    Impl() {
        // Bullet now refreshes the bounds of active objects only, so code that moves a sleeping
        // one has to update them itself, as SyncCollider does.
        world.setForceUpdateAllAabbs(false);
        broadphase.m_deferedcollide = true;  // the whole track moves each step: pair it in one pass
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(Physics::gravity()));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = 10;
        info.m_splitImpulse = true;  // pushes out of overlaps without adding bounce
    }

    // The entries own the shapes and objects and are declared after the world, so they die before
    // it; everything is taken out of the world first. Resetting handle_ marks the surviving
    // components as unregistered.
    ~Impl() {
        for (ColliderEntry& e : colliders)
            if (e.object) world.removeCollisionObject(e.object.get());
        for (BodyEntry& b : bodies)
            if (b.inWorld) world.removeRigidBody(b.body.get());
        for (ColliderEntry& e : colliders)
            if (e.collider) e.collider->handle_ = -1;
        for (BodyEntry& b : bodies)
            if (b.rb) b.rb->handle_ = -1;
    }

    // --- classification -------------------------------------------------------------------------

    Motion MotionOf(int32_t body) const {
        if (body < 0) return Motion::Static;
        return bodies[body].rb->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    }

    // A body's solid colliders share one Bullet object, so that object answers with the layer of
    // the body's own game object. Triggers do not sit in the compound and are described from their
    // collider entry.
    Endpoint Describe(const btCollisionObject* o) const {
        Endpoint e;
        if (o->getUserIndex2() == kBodyTag) {
            const BodyEntry& b = bodies[o->getUserIndex()];
            e.layer = b.rb->gameObject()->layer();
            e.body = o->getUserIndex();
            e.motion = MotionOf(e.body);
            return e;
        }
        const ColliderEntry& c = colliders[o->getUserIndex()];
        e.layer = c.collider->gameObject()->layer();
        e.trigger = c.collider->isTrigger();
        e.body = c.body;
        e.motion = MotionOf(c.body);
        return e;
    }

    // Solid touches need a dynamic body; trigger entries need anything that moves with a body.
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
        const Endpoint ea = Describe(a), eb = Describe(b);
        if (ea.body >= 0 && ea.body == eb.body) return false;
        if (!LayerMatrix::Collide(ea.layer, eb.layer)) return false;
        // A trigger on a kinematic body thus reports a static wall, while two solid colliders need
        // one dynamic side below: kinematic against static gives nothing.
        if (ea.trigger || eb.trigger) return ea.motion != Motion::Static || eb.motion != Motion::Static;
        return ea.motion == Motion::Dynamic || eb.motion == Motion::Dynamic;
    }

    // Bullet reports the compound child that was hit; an index out of range falls back to the
    // first child. The -1 for an empty body tells callers to skip the result.
    int32_t ColliderOf(const btCollisionObject* o, int child) const {
        if (o->getUserIndex2() != kBodyTag) return o->getUserIndex();
        const BodyEntry& b = bodies[o->getUserIndex()];
        if (b.children.empty()) return -1;
        return b.children[child >= 0 && child < static_cast<int>(b.children.size()) ? child : 0];
    }

    static Rigidbody* NearestBody(const Collider* c) { return c->attachedRigidbody(); }

    // --- membership -----------------------------------------------------------------------------

    template <class T>
    static int32_t Allocate(std::vector<T>* slots, std::vector<int32_t>* freeList) {
        // Freed slots are reused and live ones keep their number, as handles and Bullet user
        // indices refer to it. Growing the vector can move entries, so references into it must be
        // taken after this call.
        if (!freeList->empty()) {
            const int32_t slot = freeList->back();
            freeList->pop_back();
            return slot;
        }
        slots->emplace_back();
        return static_cast<int32_t>(slots->size() - 1);
    }

    // Joining waits for the next sync. Queuing a collider twice does no harm, because AddCollider
    // returns early once it has a slot.
    void Queue(Collider* c) { pending.emplace_back(c); }

    void AddPending() {
        if (pending.empty()) return;
        for (size_t i = 0; i < pending.size(); ++i)
            if (Collider* c = pending[i].get()) AddCollider(c);
        pending.clear();
    }

    // Bodies are entered on demand by their first collider, and the existing slot is returned
    // after that. The Bullet body joins the world later, when AttachToBody gives it a solid shape.
    int32_t AddBody(Rigidbody* rb) {
        if (rb->handle_ >= 0) return rb->handle_;
        const int32_t slot = Allocate(&bodies, &freeBodies);
        BodyEntry& b = bodies[slot];
        b.rb = rb;
        rb->handle_ = slot;
        b.compound = std::make_unique<btCompoundShape>();
        // No motion state is passed: poses are copied by hand in SyncBody and WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, b.compound.get());
        info.m_restitution = 0.0f;
        info.m_friction = 0.0f;  // runners slide along walls instead of sticking to them
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(slot);
        b.body->setUserIndex2(kBodyTag);
        b.current = b.previous = PoseOf(rb->transform());
        b.body->setWorldTransform(b.current);
        b.body->setInterpolationWorldTransform(b.current);
        b.writtenVersion = rb->transform()->worldVersion();
        // Speeds come from the component, where RemoveBody saves them, so a body that leaves and
        // rejoins keeps moving.
        b.body->setLinearVelocity(ToBt(rb->velocity_));
        b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
        ApplyBodySettings(b);
        return slot;
    }

    // Brings mass, flags, gravity and sweep size in line with the component and the current
    // compound. It has to run again after a change to either, since inertia and the sweep sphere
    // depend on the children.
    void ApplyBodySettings(BodyEntry& b) {
        Rigidbody* rb = b.rb;
        btRigidBody* body = b.body.get();
        const bool kinematic = rb->isKinematic();
        // Zero inertia makes Bullet treat the body as impossible to turn, which is what kinematic,
        // rotation-frozen and empty bodies get.
        btVector3 inertia(0, 0, 0);
        if (!kinematic && !rb->freezeRotation() && b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(rb->mass(), inertia);
        body->setMassProps(kinematic ? 0.0f : rb->mass(), inertia);
        // Read after setMassProps, which sets the static flag for zero mass and clears it
        // otherwise; flags read earlier would undo that.
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        const bool gravity = rb->useGravity() && !kinematic;
        // The flag stops Bullet from giving the world's gravity to a body that opted out when it
        // is added or gravity changes.
        body->setFlags(gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns the acceleration into a force using the body's mass, so the mass has to be
        // set before.
        body->setGravity(gravity ? world.getGravity() : btVector3(0, 0, 0));
        body->setAngularFactor(rb->freezeRotation() ? 0.0f : 1.0f);
        body->updateInertiaTensor();
        ApplyContinuousCollision(b);
    }

    // Fast bodies sweep a sphere inside their shape, so no step carries them through a thin wall.
    void ApplyContinuousCollision(BodyEntry& b) {
        if (b.compound->getNumChildShapes() == 0) return;
        btVector3 min, max;
        b.compound->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        // For a 1 x 2 x 1 box the smallest half extent is 0.5, so moves over 0.25 in a step are
        // swept with a sphere of radius 0.4.
        const float r = half[half.minAxis()];
        b.body->setCcdMotionThreshold(0.5f * r);
        b.body->setCcdSweptSphereRadius(0.8f * r);
    }

    void AddCollider(Collider* c) {
        // Covers colliders queued twice and those disabled since they were queued.
        if (c->handle_ >= 0 || !c->isActiveAndEnabled()) return;
        Rigidbody* rb = NearestBody(c);
        const int32_t bodySlot = rb ? AddBody(rb) : -1;
        const int32_t slot = Allocate(&colliders, &freeColliders);
        ColliderEntry& e = colliders[slot];
        c->handle_ = slot;
        e.collider = c;
        e.body = bodySlot;
        e.desc = c->shape();
        e.shape = MakeShape(e.desc);
        e.scale = c->transform()->lossyScale();
        ApplyScaling(e.shape.get(), e.desc, e.scale);
        e.version = c->transform()->worldVersion();
        if (bodySlot >= 0 && !c->isTrigger())
            AttachToBody(slot);
        else
            AddOwnObject(slot);
    }

    void AddOwnObject(int32_t slot) {
        ColliderEntry& e = colliders[slot];
        e.object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = e.object.get();
        o->setCollisionShape(e.shape.get());
        o->setUserIndex(slot);
        o->setUserIndex2(kColliderTag);
        o->setWorldTransform(ColliderPose(e.collider));
        // A trigger on a body counts as kinematic: its transform places it, and it still moves.
        int flags = e.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // Static volumes sleep, so only the ones that move get their bounds refreshed.
        o->forceActivationState(e.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        if (e.body >= 0) bodies[e.body].followers.push_back(slot);
    }

    // Both poses are free of scale, so the result is a plain rotation and offset; scale reaches
    // the child through its shape.
    btTransform LocalPose(const ColliderEntry& e) const {
        return PoseOf(bodies[e.body].rb->transform()).inverse() * ColliderPose(e.collider);
    }

    void AttachToBody(int32_t slot) {
        ColliderEntry& e = colliders[slot];
        BodyEntry& b = bodies[e.body];
        e.local = LocalPose(e);
        // Appending to both lists together keeps compound indices and children aligned, which
        // ColliderOf depends on.
        b.compound->addChildShape(e.local, e.shape.get());
        b.children.push_back(slot);
        ApplyBodySettings(b);
        // The body enters the world with its first solid collider. Its settings are already
        // applied above, because Bullet files a body by its static flag when adding it.
        if (!b.inWorld) {
            world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            b.inWorld = true;
            ApplyBodySettings(b);  // adding resets gravity
            if (b.rb->sleeping_) b.body->forceActivationState(ISLAND_SLEEPING);
        }
    }

    void DetachFromBody(int32_t slot) {
        ColliderEntry& e = colliders[slot];
        BodyEntry& b = bodies[e.body];
        auto& kids = b.children;
        const auto it = std::find(kids.begin(), kids.end(), slot);
        const auto index = static_cast<int>(it - kids.begin());
        // The compound fills the hole with its last child; the slot list mirrors that.
        b.compound->removeChildShapeByIndex(index);
        *it = kids.back();
        kids.pop_back();
        // Without solid children the body leaves the world, but its slot and velocity stay for its
        // triggers and for a later collider.
        if (kids.empty() && b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        } else {
            ApplyBodySettings(b);
        }
    }

    void RemoveCollider(Collider* c) {
        const int32_t slot = c->handle_;
        // A collider still waiting in pending has no slot; AddCollider drops it later if it is
        // disabled by then.
        if (slot < 0) return;
        ColliderEntry& e = colliders[slot];
        if (e.object) {
            world.removeCollisionObject(e.object.get());
            if (e.body >= 0) {
                auto& f = bodies[e.body].followers;
                f.erase(std::remove(f.begin(), f.end(), slot), f.end());
            }
        } else if (e.body >= 0) {
            DetachFromBody(slot);
        }
        // The slot can be reused, so a stale pair key would make its next owner seem to be
        // touching already.
        ForgetTouches(slot);
        // Destroys the shape and the object, so it must come after both have left the world and
        // the compound.
        e = ColliderEntry{};
        c->handle_ = -1;
        freeColliders.push_back(slot);
    }

    // A collider that leaves takes its touches along; no exit is reported for them.
    void ForgetTouches(int32_t slot) {
        touching.erase(std::remove_if(touching.begin(), touching.end(),
                                      [slot](uint64_t k) {
                                          return static_cast<int32_t>(k >> 32) == slot ||
                                                 static_cast<int32_t>(k & 0xffffffffu) == slot;
                                      }),
                       touching.end());
    }

    // Colliders at and below a body's object re-register, so they join or leave it.
    void RequeueBelow(Rigidbody* rb) {
        // This also catches colliders of bodies nested deeper; they find their own body again when
        // they rejoin.
        stale = rb->gameObject()->GetComponentsInChildren<Collider>();
        for (Collider* c : stale) {
            RemoveCollider(c);
            if (c->isActiveAndEnabled()) Queue(c);
        }
    }

    // Speeds are saved in the component before the Bullet body goes. RemoveCollider takes each
    // slot off children or followers, so the loops end when both are empty and no collider entry
    // refers to this body any more.
    void RemoveBody(Rigidbody* rb) {
        const int32_t slot = rb->handle_;
        if (slot < 0) return;
        BodyEntry& b = bodies[slot];
        rb->velocity_ = ToKv(b.body->getLinearVelocity());
        rb->angularVelocity_ = ToKv(b.body->getAngularVelocity());
        while (!b.children.empty()) RemoveCollider(colliders[b.children.back()].collider);
        while (!b.followers.empty()) RemoveCollider(colliders[b.followers.back()].collider);
        if (b.inWorld) world.removeRigidBody(b.body.get());
        bodies[slot] = BodyEntry{};
        rb->handle_ = -1;
        freeBodies.push_back(slot);
    }

    // --- transforms -----------------------------------------------------------------------------

    // Queries come many to a frame and steps between them; only the first after something moved
    // (or joined) has work to do, so the others skip the walk over every collider.
    void SyncTransforms() {
        const uint64_t stamp = Transform::ChangeStamp();
        if (stamp == syncedStamp && pending.empty()) return;
        syncedStamp = stamp;
        AddPending();
        for (BodyEntry& b : bodies)
            if (b.rb) SyncBody(b);
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i].collider) SyncCollider(static_cast<int32_t>(i));
    }

    // A transform that changed since the physics wrote it was moved by game code: the body follows.
    void SyncBody(BodyEntry& b) {
        const uint32_t version = b.rb->transform()->worldVersion();
        if (version == b.writtenVersion) return;
        b.writtenVersion = version;
        const btTransform pose = PoseOf(b.rb->transform());
        b.body->setWorldTransform(pose);
        if (b.rb->isKinematic()) {
            b.moved = true;  // the step derives the push velocity from the old pose
        } else {
            // A teleported dynamic body gets all its poses set alike, so no frame blends between
            // the old place and the new.
            b.body->setInterpolationWorldTransform(pose);
            b.previous = b.current = pose;
        }
        if (b.inWorld) b.body->activate(true);
    }

    void SyncCollider(int32_t slot) {
        ColliderEntry& e = colliders[slot];
        const Transform* t = e.collider->transform();
        const uint32_t version = t->worldVersion();
        if (version == e.version) return;
        e.version = version;
        const Vector3 scale = t->lossyScale();
        const bool rescaled = glm::any(glm::greaterThan(glm::abs(scale - e.scale), Vector3(1e-6f)));
        if (rescaled) {
            e.scale = scale;
            ApplyScaling(e.shape.get(), e.desc, scale);
        }
        if (e.object) {
            e.object->setWorldTransform(ColliderPose(e.collider));
            world.updateSingleAabb(e.object.get());
            return;
        }
        const btTransform local = LocalPose(e);
        // When a whole body moves, its children get new versions too, but their place inside it is
        // unchanged and nothing needs rebuilding.
        if (!rescaled && SamePose(local, e.local)) return;
        e.local = local;
        BodyEntry& b = bodies[e.body];
        const auto& kids = b.children;
        const int index = static_cast<int>(std::find(kids.begin(), kids.end(), slot) - kids.begin());
        b.compound->updateChildTransform(index, local, true);
        if (rescaled) b.compound->recalculateLocalAabb();
        // Inertia and the sweep sphere follow from where the children sit.
        ApplyBodySettings(b);
        if (b.inWorld) b.body->activate(true);
    }

    void WriteBack() {
        for (BodyEntry& b : bodies) {
            if (!b.rb || !b.inWorld) continue;
            if (b.rb->isKinematic()) {
                SettleKinematic(b);
                continue;
            }
            if (!b.body->isActive()) {
                // A body at rest gets equal poses, so interpolation holds it still instead of
                // replaying its last move.
                b.previous = b.current;
                continue;
            }
            b.previous = b.current;
            b.current = b.body->getWorldTransform();
            WritePose(b, b.current);
        }
    }

    // A kinematic body that did not move this step rests, so it costs nothing until moved again.
    void SettleKinematic(BodyEntry& b) {
        // Rest takes two calls: the step after a move only clears the flag, and the next one
        // without a move drops the speed and lets the body sleep.
        if (b.moved) {
            b.moved = false;
            return;
        }
        if (b.body->getActivationState() == ISLAND_SLEEPING) return;
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->forceActivationState(ISLAND_SLEEPING);
    }

    void WritePose(BodyEntry& b, const btTransform& pose) {
        Transform* t = b.rb->transform();
        t->SetPosition(ToKv(pose.getOrigin()));
        t->SetRotation(ToKv(pose.getRotation()));
        // Records this write, so SyncBody does not take it for a move by game code.
        b.writtenVersion = t->worldVersion();
    }

    // Frames show interpolated bodies between their last two steps; fixed steps see the true pose.
    void ShowPoses(bool interpolated) {
        // How far the frame lies past the last step: time 1.05, fixed time 1.04 and step 0.02 give
        // 0.5, halfway from previous to current.
        const float alpha = Time::fixedDeltaTime > 0.0f
                                ? std::clamp(static_cast<float>((Time::time - Time::fixedTime) / Time::fixedDeltaTime),
                                             0.0f, 1.0f)
                                : 1.0f;
        for (BodyEntry& b : bodies) {
            if (!b.rb || !b.inWorld || b.rb->isKinematic()) continue;
            if (interpolated && b.rb->interpolation() != RigidbodyInterpolation::Interpolate) continue;
            // Game code moved the object since the last write; that pose wins and SyncBody will
            // pick it up.
            if (b.rb->transform()->worldVersion() != b.writtenVersion) continue;
            if (!interpolated) {
                if (b.showsInterpolated) WritePose(b, b.current);
                b.showsInterpolated = false;
                continue;
            }
            b.showsInterpolated = true;
            btTransform pose;
            pose.setOrigin(b.previous.getOrigin().lerp(b.current.getOrigin(), alpha));
            pose.setRotation(b.previous.getRotation().slerp(b.current.getRotation(), alpha));
            WritePose(b, pose);
        }
    }

    // --- contacts -------------------------------------------------------------------------------

    void CollectTouches() {
        touches.clear();
        points.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Bullet keeps a manifold while the bounds overlap, even with no point in it; that is
            // no touch.
            if (m->getNumContacts() == 0) continue;
            const btManifoldPoint& p0 = m->getContactPoint(0);
            const int32_t a = ColliderOf(m->getBody0(), p0.m_index0);
            const int32_t b = ColliderOf(m->getBody1(), p0.m_index1);
            if (a < 0 || b < 0) continue;
            Touch t{PairKey(a, b), std::min(a, b), std::max(a, b), false, static_cast<int32_t>(points.size()), 0};
            t.trigger = colliders[a].collider->isTrigger() || colliders[b].collider->isTrigger();
            // With a = 7 and b = 3 Bullet's normal points to 7, so it is flipped to point to 3,
            // the lower slot.
            const float towardsLow = a < b ? 1.0f : -1.0f;  // Bullet's normal points from body1 to body0
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                const Vector3 mid = ToKv((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                points.push_back({mid, ToKv(p.m_normalWorldOnB) * towardsLow, p.getDistance()});
                ++t.count;
            }
            touches.push_back(t);
        }
        // Sorting by key puts several manifolds of one pair side by side and lets QueueEvents
        // merge the list with touching.
        std::sort(touches.begin(), touches.end());
    }

    // Compares this step's touches with the last step's; begins first, then ends, in pair order.
    void QueueEvents() {
        events.clear();
        // Both lists are sorted, so one forward walk through each is enough. If the last step had
        // 3-7 and 4-9 and this one has 3-7 and 5-6, the result is Enter for 5-6, then Exit for
        // 4-9.
        size_t j = 0;
        uint64_t last = 0;
        bool any = false;
        for (const Touch& t : touches) {
            // Of several manifolds for a pair, only the first sends an event, with that manifold's
            // points.
            if (any && t.key == last) continue;
            any = true;
            last = t.key;
            while (j < touching.size() && touching[j] < t.key) ++j;
            if (j < touching.size() && touching[j] == t.key) continue;
            events.push_back({t.trigger ? Event::Trigger : Event::Enter, colliders[t.low].collider,
                              colliders[t.high].collider, t.first, t.count});
        }
        size_t k = 0;
        for (uint64_t key : touching) {
            while (k < touches.size() && touches[k].key < key) ++k;
            if (k < touches.size() && touches[k].key == key) continue;
            const auto low = static_cast<int32_t>(key >> 32), high = static_cast<int32_t>(key & 0xffffffffu);
            // Both slots are occupied here because ForgetTouches drops the keys of colliders that
            // leave. Triggers have no exit event.
            if (colliders[low].collider->isTrigger() || colliders[high].collider->isTrigger()) continue;
            events.push_back({Event::Exit, colliders[low].collider, colliders[high].collider, 0, 0});
        }
        // Rebuilt before the callbacks run, so colliders that callbacks remove are struck from the
        // new list.
        touching.clear();
        for (const Touch& t : touches)
            if (touching.empty() || touching.back() != t.key) touching.push_back(t.key);
    }

    void DispatchEvents() {
        for (size_t i = 0; i < events.size(); ++i) {
            const Event ev = events[i];
            Collider* low = ev.low.get();
            Collider* high = ev.high.get();
            // An earlier callback may have destroyed a collider or taken it out of the world.
            if (!low || !high || low->handle_ < 0 || high->handle_ < 0) continue;
            if (ev.kind == Event::Trigger) {
                ForEachListener(low, [high](Component* c) { c->OnTriggerEnter(high); });
                if (ev.high.get() && ev.low.get()) ForEachListener(high, [low](Component* c) { c->OnTriggerEnter(low); });
                continue;
            }
            // The stored normal points to the lower slot; the sign turns it towards whichever side
            // receives it.
            Deliver(ev, low, high, 1.0f);
            if (ev.high.get() && ev.low.get()) Deliver(ev, high, low, -1.0f);
            if (ev.kind == Event::Exit) WakeBodies(ev);
        }
    }

    void Deliver(const Event& ev, Collider* self, Collider* other, float sign) {
        delivered.clear();
        for (int32_t k = 0; k < ev.count; ++k) {
            const RawPoint& p = points[static_cast<size_t>(ev.first + k)];
            delivered.push_back({p.point, p.normalToLow * sign, p.separation, self, other});
        }
        ContactInfo info;
        info.collider = other;
        info.gameObject = other->gameObject();
        info.rigidbody = other->attachedRigidbody();
        info.thisCollider = self;
        info.contacts = delivered;
        const bool enter = ev.kind == Event::Enter;
        ForEachListener(self, [&info, enter](Component* c) {
            if (enter)
                c->OnCollisionEnter(info);
            else
                c->OnCollisionExit(info);
        });
    }

    // What stood on something that left falls at once instead of hanging asleep in the air.
    void WakeBodies(const Event& ev) {
        for (const Ref<Collider>& r : {ev.low, ev.high})
            if (Collider* c = r.get(); c && c->handle_ >= 0 && colliders[c->handle_].body >= 0) {
                BodyEntry& b = bodies[colliders[c->handle_].body];
                if (b.inWorld && !b.rb->isKinematic()) b.body->activate(true);
            }
    }

    // --- continuous collision ----------------------------------------------------------------------

    // Bullet sweeps only single convex shapes, and bodies are compounds, so the world sweeps a
    // sphere inside each fast body itself and stops the body where the sphere first touched.
    struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
        SweepCallback(const Impl* impl, const btCollisionObject* me, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), impl(impl), me(me) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return other != me && other->hasContactResponse() && impl->ShouldPair(me, other);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                              r.m_hitNormalLocal;
            // Keeps a body that starts against a surface and slides along or leaves it from being
            // held there; the closest fraction stays as it was.
            if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1.0f;  // moving away
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const Impl* impl;
        const btCollisionObject* me;
    };

    bool NeedsSweep(const BodyEntry& b) const {
        return b.rb && b.inWorld && !b.rb->isKinematic() && b.body->isActive() &&
               b.body->getCcdSweptSphereRadius() > 0.0f;
    }

    // Uses the centre of the compound's box rather than the body's origin, since colliders may sit
    // off to one side.
    btVector3 SweepCentre(const BodyEntry& b) const {
        btVector3 min, max;
        b.compound->getAabb(btTransform::getIdentity(), min, max);
        return b.body->getWorldTransform() * ((min + max) * 0.5f);
    }

    void RememberSweepStarts() {
        for (BodyEntry& b : bodies)
            if (NeedsSweep(b)) b.before = SweepCentre(b);
    }

    void ClampFastBodies() {
        for (BodyEntry& b : bodies) {
            if (!NeedsSweep(b)) continue;
            const btVector3 after = SweepCentre(b);
            const btVector3 motion = after - b.before;
            if (motion.length2() <= b.body->getCcdSquareMotionThreshold()) continue;
            btSphereShape sphere(b.body->getCcdSweptSphereRadius());
            const btTransform from(btQuaternion::getIdentity(), b.before), to(btQuaternion::getIdentity(), after);
            SweepCallback hit(this, b.body.get(), b.before, after);
            world.convexSweepTest(&sphere, from, to, hit);
            if (!hit.hasHit()) continue;
            btTransform pose = b.body->getWorldTransform();
            // Takes back the part of the motion after the hit: 4 units with a hit at 0.25 go back
            // 3. Rotation and velocity stay as they are.
            pose.setOrigin(pose.getOrigin() - motion * (1.0f - hit.m_closestHitFraction));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
        }
    }

    // The order matters: sweep starts are taken after game moves are in, clamping comes before the
    // poses are written back, and callbacks run last because they may add, remove or move
    // colliders and bodies.
    void Step(float dt) {
        SyncTransforms();
        RememberSweepStarts();
        // Zero substeps makes Bullet advance once by exactly dt instead of splitting the time
        // itself.
        world.stepSimulation(dt, 0);
        ClampFastBodies();
        WriteBack();
        CollectTouches();
        QueueEvents();
        DispatchEvents();
    }

    // Leaves room for an enter and an exit per pair and for four points, the most a Bullet
    // manifold holds, so early steps seldom need to grow these lists.
    void ReserveFor(size_t pairs) {
        touches.reserve(pairs);
        touching.reserve(pairs);
        events.reserve(pairs * 2);
        points.reserve(pairs * 4);
        delivered.reserve(8);
    }

    struct RayCallback final : btCollisionWorld::RayResultCallback {
        RayCallback(Impl* impl, const Vector3& origin, unsigned mask, bool triggers)
            : impl(impl), origin(origin), mask(mask), triggers(triggers) {}

        // A body's proxy can stand for several colliders with layers of their own, so filtering
        // happens per child in addSingleResult.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet puts the child index in m_triangleIndex; a single shape may
            // come without shape info.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const int32_t slot = impl->ColliderOf(r.m_collisionObject, child);
            // Returning the current fraction leaves the search open for other hits; the rejections
            // below do the same.
            if (slot < 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            Collider* c = impl->colliders[slot].collider;
            if (!(mask & Layers::Mask(c->gameObject()->layer()))) return m_closestHitFraction;
            if (!triggers && c->isTrigger()) return m_closestHitFraction;
            if (VolumeContains(c, origin)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = c;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }

        Impl* impl;
        Vector3 origin;
        unsigned mask;
        bool triggers;
        Collider* hit = nullptr;
        btVector3 normal;
    };

    struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
        OverlapCallback(Impl* impl, const btCollisionObject* probe, unsigned mask, bool triggers,
                        std::vector<Collider*>* out)
            : impl(impl), probe(probe), mask(mask), triggers(triggers), out(out) {}

        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            const bool probeIsA = a->getCollisionObject() == probe;
            const int32_t slot = probeIsA ? impl->ColliderOf(b->getCollisionObject(), indexB)
                                          : impl->ColliderOf(a->getCollisionObject(), indexA);
            if (slot < 0) return 0;
            Collider* c = impl->colliders[slot].collider;
            if (!(mask & Layers::Mask(c->gameObject()->layer())) || (!triggers && c->isTrigger())) return 0;
            // Called per contact point, so a collider can land here more than once; OverlapSphere
            // removes the repeats.
            out->push_back(c);
            return 0;
        }

        Impl* impl;
        const btCollisionObject* probe;
        unsigned mask;
        bool triggers;
        std::vector<Collider*>* out;
    };
};

// --- queries ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_((BulletMemory::Install(), std::make_unique<Impl>())) {
    g_world = this;
    Engine::Current().AddSystem(this);
    for (GameObject* root : Engine::Current().Roots())
        for (Collider* c : root->GetComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) impl_->Queue(c);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    impl_.reset();
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

// Does the first sync, the pairing and the buffer growth ahead of the first step. It sends no
// events: touches found here are still reported as new by that step.
void PhysicsWorld::WarmUp() {
    impl_->SyncTransforms();
    impl_->broadphase.optimize();
    impl_->world.performDiscreteCollisionDetection();
    impl_->ReserveFor(static_cast<size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs()) + 64);
}

// Undoes the blend Animate showed, so that steps start from true poses.
void PhysicsWorld::BeginFrame() { impl_->ShowPoses(false); }
void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::Animate(float) { impl_->ShowPoses(true); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    const float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return false;
    impl_->SyncTransforms();
    // An infinite reach would give an end point that cannot be traced, so it becomes kFarRay,
    // which also caps finite distances.
    const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kFarRay) : kFarRay;
    const Vector3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    Impl::RayCallback cb(impl_.get(), origin, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    if (hit) {
        // The direction has unit length, so the fraction scales straight to distance: 0.25 of a
        // reach of 20 is 5.
        hit->distance = cb.m_closestHitFraction * reach;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToKv(cb.normal));
        hit->collider = cb.hit;
        hit->gameObject = cb.hit->gameObject();
        hit->rigidbody = cb.hit->attachedRigidbody();
    }
    return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, unsigned layerMask, bool hitTriggers,
                                std::vector<Collider*>* results) {
    results->clear();
    impl_->SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Impl::OverlapCallback cb(impl_.get(), &probe, layerMask, hitTriggers, results);
    impl_->world.contactTest(&probe, cb);
    // Ordering by slot puts repeats side by side, which std::unique needs.
    std::sort(results->begin(), results->end(), [](const Collider* a, const Collider* b) { return a->handle_ < b->handle_; });
    results->erase(std::unique(results->begin(), results->end()), results->end());
    return static_cast<int>(results->size());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    for (Impl::BodyEntry& b : impl_->bodies)
        if (b.rb && b.inWorld) b.body->activate(true);
}

// Counts occupied slots; colliders still waiting in pending are not in it.
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size() - impl_->freeColliders.size();
}

// --- membership from the components -----------------------------------------------------------

void PhysicsWorld::ColliderEnabled(Collider* c) { impl_->Queue(c); }
void PhysicsWorld::ColliderDisabled(Collider* c) { impl_->RemoveCollider(c); }

void PhysicsWorld::ColliderChanged(Collider* c) {
    // Shapes are not edited in place. Rejoining also forgets current touches, so a solid collider
    // changed while touching something gets a new Enter callback.
    impl_->RemoveCollider(c);
    impl_->Queue(c);
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb) { impl_->RequeueBelow(rb); }

void PhysicsWorld::BodyDisabled(Rigidbody* rb) {
    // The colliders queued after this look for an enabled body again, so one higher up can take
    // them in.
    impl_->RemoveBody(rb);
    // Its colliders stay in the scene as static ones, once the body is really gone.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled()) impl_->Queue(c);
}

// Switching between kinematic and dynamic changes how Bullet files the body, so it rejoins.
void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    Impl::BodyEntry& b = impl_->bodies[rb->handle_];
    // Bullet still has the old kind at this point, since ApplyBodySettings has not run yet.
    const bool wasKinematic = b.body->isKinematicObject();
    if (b.inWorld && wasKinematic != rb->isKinematic()) {
        impl_->world.removeRigidBody(b.body.get());
        // Settings go in while the body is out, so Bullet adds it as its new kind; the call after
        // this block restores what adding resets.
        impl_->ApplyBodySettings(b);
        impl_->world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    impl_->ApplyBodySettings(b);
    if (b.inWorld) b.body->activate(true);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const { return c->attachedRigidbody(); }

// This and the accessors that follow use handle_ as an index without a check, so the body must be
// registered.
Vector3 PhysicsWorld::Velocity(const Rigidbody* rb) const {
    return ToKv(impl_->bodies[rb->handle_].body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody* rb, const Vector3& v) {
    impl_->bodies[rb->handle_].body->setLinearVelocity(ToBt(v));
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody* rb) const {
    return ToKv(impl_->bodies[rb->handle_].body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody* rb, const Vector3& w) {
    impl_->bodies[rb->handle_].body->setAngularVelocity(ToBt(w));
}

void PhysicsWorld::AddForce(Rigidbody* rb, const Vector3& force, int mode) {
    btRigidBody* body = impl_->bodies[rb->handle_].body.get();
    if (rb->isKinematic()) return;
    const btVector3 f = ToBt(force);
    // For a 2 kg body and a value of 10 over a 0.02 s step, Force adds 0.1 to the speed,
    // Acceleration 0.2, Impulse 5 and VelocityChange 10.
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * rb->mass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
}

void PhysicsWorld::SetSleeping(Rigidbody* rb, bool sleeping) {
    btRigidBody* body = impl_->bodies[rb->handle_].body.get();
    if (!sleeping) {
        body->activate(true);
        return;
    }
    // Speeds are cleared so that the body does not resume its old motion when woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsSleeping(const Rigidbody* rb) const {
    const Impl::BodyEntry& b = impl_->bodies[rb->handle_];
    // A body that Bullet has merely marked as wanting to sleep still counts as awake.
    return b.body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace kv
