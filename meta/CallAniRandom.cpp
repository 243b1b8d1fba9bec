/*
 * Runs an endless timer loop: Start books the first call, and each CallAnimation fires the trigger
 * if the object is shown, then books the next at a fresh random delay.
 */
#include "meta/CallAniRandom.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "state/Modules.h"

namespace kv {

void CallAniRandom::Start() { Schedule(); }

void CallAniRandom::CallAnimation() {
    if (myAnimator && Shown()) myAnimator->SetTrigger(nameTrigger);
    // Booked even when nothing was played; otherwise one hidden moment would end the loop.
    Schedule();
}

bool CallAniRandom::Shown() const {
    const Transform* parent = transform()->parent();
    // Looks at the object, its direct parent and the main game container only, not at ancestors in
    // between.
    return gameObject()->activeSelf() && (!parent || parent->gameObject()->activeSelf()) && Modules::containMainGame &&
           Modules::containMainGame->activeSelf();
}

void CallAniRandom::Schedule() { Invoke("CallAnimation", Random::CosmeticRange(timeRandom.x, timeRandom.y)); }

const MethodTable* CallAniRandom::Methods() const {
    static const MethodTable t = MethodTable::Of<CallAniRandom>().Add("CallAnimation", &CallAniRandom::CallAnimation);
    return &t;
}

}  // namespace kv
