/*
 * Looks for coins around the volume at intervals and tags each suitable one with MoveToMagnet,
 * which then does the flying and the paying. The kind of volume decides when it rests, which coins
 * it takes and where they fly.
 */
#include "run/MagnetController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "run/ItemInformation.h"
#include "run/MoveToMagnet.h"
#include "state/Modules.h"

namespace kv {

namespace {
constexpr float kScanPeriod = 0.1f;
constexpr float kLaneHalfWidth = 0.5f;
}  // namespace

// A sneaker volume rests while the magnet is in use, a hoverboard volume also while usePower is
// set. The magnet's own volume never rests.
bool MagnetController::Idle() const {
    switch (typeMagnet) {
        case TypeMagnet::sneaker: return Modules::useMagnet;
        case TypeMagnet::hoverboard: return Modules::useMagnet || Modules::usePower;
        default: return false;
    }
}

void MagnetController::FixedUpdate() {
    // After a scan at 2.00 s, a step at 2.06 returns and one at 2.12 scans again.
    if (Idle() || static_cast<float>(Time::time) - oldTime < kScanPeriod) return;
    oldTime = static_cast<float>(Time::time);
    Scan();
}

bool MagnetController::Qualifies(const GameObject* coin) {
    const auto* item = coin->GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin || coin->GetComponent<MoveToMagnet>()) return false;
    const Transform* t = coin->transform();
    // An active first child means the coin line has been revealed; hidden coins are not pulled.
    return t->childCount() > 0 && t->GetChild(0)->gameObject()->activeSelf();
}

bool MagnetController::BelowAndBehindInLane(const GameObject* coin, const GameObject* hero) {
    const Vector3 c = coin->transform()->position();
    const Vector3 h = hero->transform()->position();
    // With the hero at (0, 3, 0), a coin at (0.4, 1, -1) qualifies, and one at x 0.6 does not.
    return std::fabs(c.x - h.x) <= kLaneHalfWidth && c.y < h.y && c.z < h.z;
}

void MagnetController::Scan() {
    Physics::OverlapSphere(transform()->position(), radiusMagnet, &found_);
    GameObject* hero = Modules::mainCharacter.get();
    for (Collider* collider : found_) {
        GameObject* coin = collider->gameObject();
        if (!Qualifies(coin)) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(coin, gameObject());
        } else if (hero && BelowAndBehindInLane(coin, hero)) {
            SetupCoins(coin, hero);
        }
    }
}

void MagnetController::SetupCoins(GameObject* coin, GameObject* target) {
    // The added component is also the mark by which Qualifies refuses a coin already in flight.
    auto* pull = coin->AddComponent<MoveToMagnet>();
    pull->myMagnet = target;
    pull->speedMove = speedMove;
    pull->radiusEnd = radiusEnd;
}

}  // namespace kv
