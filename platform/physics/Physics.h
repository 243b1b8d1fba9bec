#pragma once
#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace kv {

class Collider;

// Scene queries and settings of the physics world the engine runs (see PhysicsWorld). Queries see
// every collider where its transform is now, triggers included unless told otherwise.
struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, unsigned layerMask = Layers::Everything,
                        bool hitTriggers = true);
    // Every collider touching or inside the sphere, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                unsigned layerMask = Layers::Everything, bool hitTriggers = true);
    // The same without allocating once `results` has grown; returns the count.
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>* results,
                             unsigned layerMask = Layers::Everything, bool hitTriggers = true);

    // The layer matrix: colliders on ignored pairs of layers neither touch nor report.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void ResetLayerCollisions();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace kv
