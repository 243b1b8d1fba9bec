/*
 * Links a collision volume to its barrier, its own object by default, and hides that barrier on a
 * continue.
 */
#include "run/BarrierInformation.h"

#include "platform/core/GameObject.h"
#include "run/BarrierController.h"

namespace kv {

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

void BarrierInformation::ClearForReborn() {
    if (!parentBarrier || neverDestroy) return;
    // Dropping startNow keeps the hidden barrier out of ClearLandingWindow's count.
    if (auto* barrier = parentBarrier->GetComponent<BarrierController>()) barrier->ResetBarrier();
    parentBarrier->SetActive(false);
}

}  // namespace kv
