/*
 * Turns one touch into a side in two stages: the position of the contact point gives a first
 * answer, then the obstacle's kind and wall flags may replace it. No state is kept between calls,
 * and a null barrier leaves the first answer standing.
 */
#include "run/HeroContact.h"

#include <cmath>

#include "run/BarrierInformation.h"

namespace kv {

HeroContact::Barrier HeroContact::Of(const BarrierInformation& barrier) {
    return {barrier.typeBarrier, barrier.isWallLeft, barrier.isWallRight};
}

TypeCollider HeroContact::WallTest(const Barrier& barrier, TypeCollider side) {
    if (barrier.wallLeft) return TypeCollider::left;
    if (barrier.wallRight) return TypeCollider::right;
    return side;
}

TypeCollider HeroContact::Classify(const Touch& touch, const Barrier* barrier) {
    TypeCollider side = ByPoint(touch, barrier);
    if (!barrier) return side;
    if (barrier->type == TypeBarrier::slowSpeed) return TypeCollider::slower;
    if (barrier->type == TypeBarrier::alwaysFall) return WallTest(*barrier, TypeCollider::front);
    // Wall flags replace only a front or bottom answer; a left or right found from the point
    // passes through unchanged.
    if (side == TypeCollider::front || side == TypeCollider::bottom) return WallTest(*barrier, side);
    return side;
}

TypeCollider HeroContact::ByPoint(const Touch& touch, const Barrier* barrier) {
    if (!touch.hasPoint) return TypeCollider::front;
    const Vector3 o = touch.otherPosition;
    const bool sameLane = std::fabs(o.x - touch.laneX) < kSameLaneDistance;
    const bool neverFall = barrier && barrier->type == TypeBarrier::neverFall;
    const Vector3 local = touch.localPoint;
    const float floor = touch.rolling ? kFeetLevelRolling : kFeetLevel;
    if (local.y < floor) {
        // Touching a tall obstacle well below its top is running into it, not standing on it.
        const float top = o.y + 0.5f * touch.otherHeight;
        // For an obstacle at y 1 with height 2 the top is 2, so a foot contact at y 0.3 is below
        // 0.5 and counts as front, while one at 0.6 counts as bottom.
        return barrier && !neverFall && touch.point.y < top - kBelowTopForHeadOn ? TypeCollider::front
                                                                                : TypeCollider::bottom;
    }
    if (local.x < -kSideThreshold) return sameLane ? TypeCollider::front : TypeCollider::left;
    if (local.x > kSideThreshold) return sameLane ? TypeCollider::front : TypeCollider::right;
    // Only points near the centre line get here.
    if (o.z < touch.heroZ || (neverFall && sameLane)) return TypeCollider::bottom;
    return TypeCollider::front;
}

}  // namespace kv
