// The hero's motions: lane change, jump and its rise, the top of the jump, roll, falling and
// landing, bounce back and the queued swipe.
#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "run/PowerUpTimers.h"
#include "run/TrackTuning.h"
#include "state/Modules.h"

namespace kv {

namespace {

using namespace TrackTuning;

// In these two states a running lane change is dropped, and the end of a roll or a bounce leaves
// the body's physics as it is.
bool StateStopsMotion() {
    return Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect;
}

}  // namespace

// --- Lane change --------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) { MoveSide(true, checkMoreMove); }

void HeroController::MoveRight(bool checkMoreMove) { MoveSide(false, checkMoreMove); }

void HeroController::MoveSide(bool moveLeft, bool checkMoreMove) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // Only one sideways motion runs at a time. A swipe made meanwhile is kept in addMoreMove if
    // the caller asks for it, a later one overwrites it, and AutoControlLast replays it when a
    // lane change ends.
    if (mesStartBack || mesStartMove) {
        if (checkMoreMove) addMoreMove = moveLeft ? kSwipeLeft : kSwipeRight;
        return;
    }
    if (BlockedAtEdge(moveLeft)) return;
    AdvanceGuide(moveLeft ? kSwipeLeft : kSwipeRight);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(moveLeft);
    if ((!mesStartJump || FlightActive()) && !checkFalling) PlaySideAnimation(moveLeft);
}

// Off the edge lanes the track's side barriers stop the hero, except where leaving is not allowed.
bool HeroController::BlockedAtEdge(bool moveLeft) const {
    // Lane 0 is the middle, negative lanes are on the left. From lane 1 a swipe to the right
    // counts as leaving the track, while a swipe to the left does not.
    const bool atEdge = moveLeft ? numberLaneOld < 0 : numberLaneOld >= 1;
    if (!atEdge) return false;
    return GuideRunning() || Modules::useBonus || FlightActive();
}

void HeroController::MoveHero(bool moveLeft) {
    // A value of 1 refuses a move to the left and 2 a move to the right; the opposite direction
    // goes on. The target lane is set back first, so that a refused move leaves no stale target.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    // A roll ends here without a force or a falling check, because the hero is about to move;
    // SetDoneMoveLeftRight makes that check on arrival.
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    const int d = moveLeft ? -1 : 1;
    ResetCameraFollow();
    mesStartMove = true;
    // The return point for a bounce is the centre of the lane being left, not the hero's present
    // x, so a bounce halfway across still ends in a proper lane.
    oldPointBefore = Vector3(kLaneWidth * static_cast<float>(numberLaneOld), transform()->position().y, 0.0f);
    numberLaneNew = numberLaneOld + d;
    sightCheckMove = numberLaneNew >= numberLaneOld ? 1 : -1;
    doneMoveLeftRight = false;
    stopMoveLeftRight = false;
    addMoreMove = kSwipeNone;
}

void HeroController::PlaySideAnimation(bool moveLeft) { Play(HeroClipTable::Side(typeAniRun, moveLeft)); }

void HeroController::RunMoveHero() {
    if (StateStopsMotion()) mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    const Vector3 p = transform()->position();
    // The target repeats the current height, so a lane change only steers x and can run together
    // with a jump or a fall.
    const float targetX = kLaneWidth * static_cast<float>(numberLaneNew);
    MoveTowardsPoint({targetX, p.y, 0.0f}, speedMove * Time::deltaTime);
    // The direction sign makes one test serve both ways. Moving left with -0.3 still to go gives
    // -0.3 * -1 = 0.3, so the move continues; at or past the target the product is zero or less.
    if ((targetX - transform()->position().x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

// The order matters: the hero is snapped to the lane and numberLaneOld updated before the queued
// swipe is replayed, since the next MoveHero counts its target from numberLaneOld.
void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const Vector3 p = transform()->position();
    transform()->SetPosition({kLaneWidth * static_cast<float>(numberLaneNew), p.y, 0.0f});
    numberLaneOld = numberLaneNew;
    oldPointBefore = transform()->position();
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// Replays pass true, so a swipe that still cannot start stays queued; the queue is emptied when a
// motion really begins. A side swipe is not replayed once the hero is in the last lane on that
// side.
void HeroController::AutoControlLast() {
    if (Modules::statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        case kSwipeLeft:
            if (numberLaneOld != kLeftLane) MoveLeft(true);
            break;
        case kSwipeRight:
            if (numberLaneOld != kRightLane) MoveRight(true);
            break;
        case kSwipeUp: MoveUp(true); break;
        case kSwipeDown: MoveDown(true); break;
        default: break;
    }
}

// --- Jump ---------------------------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // A lane change does not block a jump, so both can run at once; a bounce, a running jump or an
    // animation that forbids it does.
    if (mesStartBack || mesStartJump || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = kSwipeUp;
        return;
    }
    AdvanceGuide(kSwipeUp);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    PlayJumpAnimation();
    statusHero = StatusHero::jump;
}

void HeroController::PlayJumpAnimation() { Play(HeroClipTable::Jump(typeAniRun, Modules::usePower)); }

void HeroController::JumpHero() {
    RemoveForceHero();
    ResetDown(false, false);
    checkFalling = false;
    const float y = transform()->position().y;
    // During a lane change the point stored by MoveHero must stay, or a bounce in mid-jump would
    // lose the place it has to return to.
    if (!mesStartMove && !mesStartJump && !mesStartBack)
        oldPointBefore = Vector3(kLaneWidth * static_cast<float>(numberLaneOld), y, 0.0f);
    Rigidbody* body = Body();
    if (body) body->SetKinematic(false);
    // These are the values of a normal jump. ChooseJumpVariant must run after them, because it
    // overwrites only what differs and may leave them all as they are.
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0.0f;
    timeLerpJump = 1.0f;
    maxHeightJump = y + jumpNormalHeight;
    ChooseJumpVariant();
    doneJumpHero = false;
    if (body) {
        // RunJumpHero sets the height itself on each call, so gravity must not pull against it
        // during the rise.
        body->SetUseGravity(false);
        body->SetInterpolation(RigidbodyInterpolation::None);
    }
    addMoreMove = kSwipeNone;
    mesStartJump = true;
    timeBeginJump = 1.0f;
    // In flight the follow value scales with height: a factor of 0.02 at height 5 gives 0.1. Other
    // jumps use the plain factor of 1.
    if (CameraController* camera = MainCamera()) camera->timeFollow = FlightActive() ? timeLerpJump * y : timeLerpJump;
}

// Flights rise to an absolute height on a kinematic body; sneakers jump higher under open sky.
void HeroController::ChooseJumpVariant() {
    Rigidbody* body = Body();
    auto flight = [&](float speed, float lerp, float height) {
        speedJump = numSpeedAct * speed;
        if (body) body->SetKinematic(true);
        timeLerpJump = lerp;
        maxHeightJump = height;
    };
    const float y = transform()->position().y;
    // The first matching branch wins, so the bonus road goes before the jumper, rocket, cable and
    // power. Once overBonusRoad is set, the later branches get their turn.
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        flight(speedJumpBonus, 0.02f, jumpBonusHeight);
        Modules::startBonusRoad = false;
        if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
            panel->SetActive(true);
            NamedCall::Trigger(panel, "TriOpen");
        }
    } else if (Modules::useJumper) {
        flight(speedJumpJumper, 0.03f, jumpJumperHeight);
        countTimeFallJumper = 0.0f;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        flight(speedJumpRocket, 0.02f, jumpRocketHeight);
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        flight(speedJumpCable, 0.02f, jumpCableHeight);
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        RaycastHit hit;
        const bool ceiling = Physics::Raycast(RayOrigin(), {0.0f, 1.0f, 0.0f}, &hit);
        // The higher jump needs a free view upwards or a ceiling beyond its top plus a margin.
        // With y = 1, a jump height of 4 and a margin of 0.5, the ceiling must be above 5.5;
        // otherwise the normal jump stands.
        if (!ceiling || hit.point.y > y + jumpPowerHeight + kCeilingMargin) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
        countTimeFallPower = 0.0f;
    }
}

void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) mesStartJump = false;
    if (!mesStartJump) return;
    // The divisor starts at 1 and grows with each call up to its limit, so the rise is fast at
    // first and slows towards the top.
    timeBeginJump = std::min(timeBeginJump + kRiseDivisorStep, kRiseDivisorMax);
    const Vector3 p = transform()->position();
    MoveTowardsPoint({p.x, maxHeightJump, 0.0f}, speedJump / timeBeginJump * Time::deltaTime);
    const float y = transform()->position().y;
    // mesStartJump stays set while SetFallJumpHero waits, so it is called again on each run at the
    // top. That repetition is what lets the hold there count its time.
    if (maxHeightJump - y <= 0.0f) {
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules::useJumper && y < jumpJumperHeight) || (Modules::useRocket && y < jumpRocketHeight) ||
                          (Modules::useCable && y < jumpCableHeight);
    CameraController* camera = MainCamera();
    if (!climbing || !camera) return;
    camera->timeFollow = timeLerpJump * y;
    Vector3 angles = camera->transform()->eulerAngles();
    // The camera's pitch eases towards level during the climb and stops at 0: 0.2 less a step of
    // 0.5 would give -0.3, which becomes 0.
    angles.x = std::max(angles.x - kFlightPitchRate * Time::deltaTime, 0.0f);
    camera->transform()->SetEulerAngles(angles);
}

void HeroController::SetFallJumpHero() {
    // A jump that met a wall bounces back at half speed instead of starting its fall. The mark is
    // cleared first, so the next call takes the normal way down.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (!mesStartBack) HandleBackHero(0.5f);
        return;
    }
    RemoveSpeedSlow();
    if (FlightTimerShown()) return;  // the hero stays up as long as the jetpack or hoverbike lasts
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        RunBonusRoadTop();
        return;
    }
    if (!HoldAtTop()) return;
    mesStartJump = false;
    checkFalling = true;
    // The jump left the body without gravity, and kinematic after a flight, so its normal state is
    // asked for before the force is applied.
    SetRigibodyNormal();
    oldPointBefore = Vector3(kLaneWidth * static_cast<float>(numberLaneOld), transform()->position().y, 0.0f);
    AddForceHero(kAirborneForce);
    if (Modules::useJumper) {
        RemoveJumperItem(true);
        ResetCameraFollow();
    }
    if (Modules::useRocket) {
        RemoveRocketItem(true);
        ResetCameraFollow();
    }
    if (Modules::useCable) {
        RemoveCableItem(true);
        ResetCameraFollow();
    }
}

// The timers on display decide, not the use flags. Without their container the answer is false,
// and the hero comes down after the hold.
bool HeroController::FlightTimerShown() const {
    GameObject* items = Modules::containMesItems.get();
    if (!items) return false;
    for (const Transform* child : items->transform()->children()) {
        const auto* timer = child->gameObject()->GetComponent<ItemTimerHook>();
        if (timer && PowerUpTimers::KeepsHeroUp(timer->CodeItem())) return true;
    }
    return false;
}

// True once the hold at the top is over; each hold counts the frame time while it waits.
bool HeroController::HoldAtTop() {
    // Each pair is a counter, passed by address so that it lasts between calls, and its limit.
    // JumpHero clears the normal counter, ChooseJumpVariant the other two in their own branches.
    return PowerUpTimers::HoldAtTop(PowerUpTimers::TopHoldFor(Modules::useJumper, Modules::usePower),
                                    {&countTimeFallJumper, timeFallJumper}, {&countTimeFallPower, timeFallPower},
                                    {&countTimeFallNormal, timeFallNormal}, Time::deltaTime);
}

// --- Roll ---------------------------------------------------------------------------------------

void HeroController::MoveDown(bool checkMoreMove) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // Neither a jump nor a lane change is tested here, so a roll can cut a jump short or start
    // while the hero crosses lanes.
    if (mesStartBack || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = kSwipeDown;
        return;
    }
    AdvanceGuide(kSwipeDown);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    AddForceHero(kRollSlamForce);
    PlayDownAnimation();
    SetColliderHalf(true);
    isDown = true;
    // Without this RunJumpHero would go on lifting the hero against the force just applied.
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = kSwipeNone;
    if (handleJumpSkisWall != 0 && !mesStartBack) HandleBackHero(1.0f);
}

void HeroController::PlayDownAnimation() { Play(HeroClipTable::Down(typeAniRun)); }

void HeroController::SetColliderHalf(bool half) {
    if (!myCollider) return;
    Transform* t = myCollider->transform();
    const float factor = half ? 0.5f : 1.0f;
    Vector3 scale = t->localScale();
    Vector3 point = t->localPosition();
    // Both values come from the stored originals, so repeated calls do not shrink the collider
    // further. A unit-high shape with scale 2 centred at 1 spans 0 to 2; halved it spans 0 to 1,
    // so its foot stays on the ground.
    scale.y = originScaleY * factor;
    point.y = originPointY * factor;
    t->SetLocalScale(scale);
    t->SetLocalPosition(point);
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // isDown must be cleared before SetFallingAfterAction, which starts no fall while a roll is
    // on. The result is true only if a fall began.
    isDown = false;
    SetColliderHalf(false);
    return SetFallingAfterAction(addFore, checkDown);
}

// --- Falling and landing ------------------------------------------------------------------------

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    // A flight or a rising jump controls the body itself, so a finished roll or lane change must
    // not give it back to normal physics.
    if (StateStopsMotion() || FlightActive() || mesStartJump) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(kAirborneForce);
    if (!checkDown || CheckNearGround(kNearGroundHeight) || isDown) return false;
    checkFalling = true;
    SetAniFalling();
    return true;
}

// Landing leaves a running lane change alone: numberLaneOld is still the lane being left, so the
// return point only takes on the new height.
void HeroController::HandleOnTerrain() {
    oldPointBefore = Vector3(kLaneWidth * static_cast<float>(numberLaneOld), transform()->position().y, 0.0f);
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetCameraFollow();
    statusHero = StatusHero::run;
}

// --- Bounce back --------------------------------------------------------------------------------

void HeroController::HandleBackHero(float timeMore) {
    if (mesStartBack) return;
    BackHero(timeMore);
    doneMoveLeftRight = true;
    // This keeps RunMoveHero idle until the next MoveHero clears it, so the lane change cannot
    // pull against the bounce.
    stopMoveLeftRight = true;
}

void HeroController::BackHero(float timeMore) {
    RemoveForceHero();
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    // A hero at x = 1.2 returning to 0 gets -1. The remaining -1.2 times -1 is 1.2, so RunBackHero
    // goes on until the product reaches zero or less.
    sightCheckBack = transform()->position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (Rigidbody* body = Body()) {
        body->SetKinematic(false);
        body->SetUseGravity(false);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    }
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) mesStartBack = false;
    if (!mesStartBack) return;
    const bool struck = TestBackBarriers();
    const Vector3 p = transform()->position();
    MoveTowardsPoint({oldPointBefore.x, p.y, 0.0f}, speedBack * Time::deltaTime);
    // The test is made before the step but acted on after it. A struck bounce ends here without
    // SetDoneBackHero, so the hero is not snapped to the return point.
    if (struck) {
        mesStartBack = false;
        listCollCheck.clear();
        return;
    }
    const float remaining = oldPointBefore.x - transform()->position().x;
    if (remaining * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    listCollCheck.clear();  // each bounce tests only what was collected for it
    handleJumpSkisWall = 0;
    doneBackHero = true;
    // The flags above are cleared in any case, but in a flight or one of the stopping states the
    // position and the body are left to that motion.
    if (StateStopsMotion() || FlightActive()) return;
    transform()->SetPosition({oldPointBefore.x, transform()->position().y, 0.0f});
    SetRigibodyNormal();
    if (Modules::statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) PlaySeeSide();
    AddForceHero(kAirborneForce);
}

void HeroController::PlaySeeSide() {
    // The upper bound is excluded, so this draws 0 or 1 and each side is equally likely.
    if (Random::Range(0, 2) == 1)
        Play({TypeAniRun::seeSideRight});
    else
        Play({TypeAniRun::seeSideLeft});
}

}  // namespace kv
