#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace kv {

class BarrierInformation;
enum class TypeBarrier : int32_t;

// Side from which the last physics contact came.
enum class TypeCollider : int32_t { top, bottom, right, left, front, slower };

// Which side of the hero a physics contact came from. Plain values in, a side out: the hero
// gathers the figures of one touch, this decides, and the hero acts on the answer.
class HeroContact {
public:
    // One touch, in world units.
    struct Touch {
        bool hasPoint = false;     // the contact has points and the hero has a collision volume
        Vector3 point{0.0f};       // the last contact point
        Vector3 localPoint{0.0f};  // the same point in the space of the hero's collision volume
        Vector3 otherPosition{0.0f};
        float otherHeight = 0.0f;  // the touched volume's world scale along y
        float heroZ = 0.0f;
        float laneX = 0.0f;        // where the hero's lane is (the bounce-back point)
        bool rolling = false;
    };
    // What the touched volume is, when it is an obstacle.
    struct Barrier {
        TypeBarrier type;
        bool wallLeft = false;
        bool wallRight = false;
    };

    static Barrier Of(const BarrierInformation& barrier);

    // The side a touch counts as: the point's side, then the obstacle's kind and walls.
    static TypeCollider Classify(const Touch& touch, const Barrier* barrier);
    // The side of the hero's collision volume the contact point lies on.
    static TypeCollider ByPoint(const Touch& touch, const Barrier* barrier);

    // Obstacles closer than this along x stand in the hero's own lane.
    static constexpr float kSameLaneDistance = 1.5f;
    // A touch this far below an obstacle's top is running into it, not landing on it.
    static constexpr float kBelowTopForHeadOn = 1.5f;
    // Points this far off the volume's centre line, in its own units, are on a side.
    static constexpr float kSideThreshold = 0.05f;
    // Points below this height in the volume's space are under the feet; a roll lowers the volume.
    static constexpr float kFeetLevel = -0.4f;
    static constexpr float kFeetLevelRolling = -0.1f;

private:
    static TypeCollider WallTest(const Barrier& barrier, TypeCollider side);
};

}  // namespace kv
