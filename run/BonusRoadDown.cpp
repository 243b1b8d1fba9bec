/*
 * Runs a platform's dip, return and final drop as a small state machine. A hero contact that wins
 * the roll starts the dip; Update then runs one phase at a time, each adding up its own timer and
 * raising the next flag. Between return and drop no flag is set, and a delayed StartTrap call
 * bridges the gap.
 */
#include "run/BonusRoadDown.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/ContactInfo.h"

namespace kv {

void BonusRoadDown::OnEnable() {
    statusRun = false;
    runStart = runEnd = runTrap = 0.0f;
    startRunStart = startRunEnd = startRunTrap = false;
    // A drop still pending from an earlier use would otherwise hit the platform after it is
    // enabled again.
    CancelInvoke("StartTrap");
}

void BonusRoadDown::OnCollisionEnter(const ContactInfo& contact) {
    if (statusRun || !contact.gameObject || contact.gameObject->layer() != Layers::Hero) return;
    // A lost roll leaves statusRun false, so a later contact may roll again.
    if (Random::Range(0, 100) >= percentPlay) return;
    statusRun = true;
    startRunStart = true;
}

void BonusRoadDown::Update() {
    if (startRunStart) RunStartPhase();
    else if (startRunEnd) RunEndPhase();
    else if (startRunTrap) RunTrapPhase();
}

void BonusRoadDown::MoveDown(float speed) {
    if (parentTran) parentTran->transform()->Translate({0.0f, -speed * Time::deltaTime, 0.0f}, Space::World);
}

void BonusRoadDown::RunStartPhase() {
    MoveDown(speedDownStart);
    runStart += Time::deltaTime;
    if (runStart < timeDownStart) return;
    startRunStart = false;
    startRunEnd = true;
}

void BonusRoadDown::RunEndPhase() {
    // The negative speed turns MoveDown into a rise.
    MoveDown(-speedDownEnd);
    runEnd += Time::deltaTime;
    if (runEnd < timeDownEnd) return;
    startRunEnd = false;
    Invoke("StartTrap", Random::Range(timeFall.x, timeFall.y));
}

void BonusRoadDown::RunTrapPhase() {
    MoveDown(speedDownTrap);
    runTrap += Time::deltaTime;
    if (runTrap >= timeDownTrap) startRunTrap = false;
}

const MethodTable* BonusRoadDown::Methods() const {
    static const MethodTable t = MethodTable::Of<BonusRoadDown>().Add("StartTrap", &BonusRoadDown::StartTrap);
    return &t;
}

}  // namespace kv
