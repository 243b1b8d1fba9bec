/*
 * Forwards scene queries to the current world and holds the settings that outlive it. Without a
 * world, a raycast misses and an overlap finds nothing. Layer rules go to LayerMatrix with the
 * sense flipped, because that stores what may touch rather than what is ignored.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace kv {
namespace {
// Earth gravity suits the game's metre-sized world; the hero's falls add their own push down.
Vector3 g_gravity{0.0f, -9.81f, 0.0f};
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      unsigned layerMask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                              bool hitTriggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, &out, layerMask, hitTriggers);
    return out;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>* results,
                           unsigned layerMask, bool hitTriggers) {
    // Clearing comes before the world check, so old results do not survive when there is no world.
    results->clear();
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, hitTriggers, results) : 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { LayerMatrix::Set(layer1, layer2, !ignore); }
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayerMatrix::Collide(layer1, layer2); }
void Physics::ResetLayerCollisions() { LayerMatrix::Reset(); }

Vector3 Physics::gravity() { return g_gravity; }

void Physics::SetGravity(const Vector3& g) {
    // Stored first because a world built later reads its starting gravity from here.
    g_gravity = g;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(g);
}

}  // namespace kv
