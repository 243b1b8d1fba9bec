/*
 * Each frame, unless the hero is in menu mode or the game is stopped, Update lets finished clips
 * hand over to the next state, runs the move, jump, back and balloon steps, then checks whether
 * the hero has left the track. Two markers steer the clips: mesAniRunNow is the one CallAniNew
 * started last, typeAniRun the run to go back to. Game status, speeds and power-up flags are
 * shared through Modules. ReStart sets up a run and its timed calls, which go by the names in
 * Methods; SetStopGame cancels them.
 */
#include "run/HeroController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "run/CameraController.h"
#include "run/GroundHooks.h"
#include "run/NamedCall.h"
#include "run/SkisIdentity.h"
#include "run/PageMainGame.h"
#include "run/ShadowFixed.h"
#include "run/TrackTuning.h"
#include "state/Modules.h"

namespace kv {

namespace {

using TrackTuning::kAirborneForce;
using TrackTuning::kBonusFallDepth;
using TrackTuning::kLeaveTrackDepth;
using TrackTuning::kLeaveTrackX;

}  // namespace

// The enum value is the index into the table, so the names must keep the order of StatusHero and
// the value must lie from 0 to 9.
const char* ToString(StatusHero status) {
    static const char* const names[] = {"idle", "run", "jump", "down", "left", "right", "fall", "fallA", "fallB", "fallC"};
    return names[static_cast<int>(status)];
}

// --- Lifecycle ----------------------------------------------------------------------------------

void HeroController::Awake() {
    // Without a collider object the defaults from the header stay in place as the original scale
    // and height.
    if (!myCollider) return;
    const Transform* t = myCollider->transform();
    originScaleY = t->localScale().y;
    originScaleX = t->localScale().x;
    originPointY = t->localPosition().y;
}

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    // This runs before the status check below because it can turn flyScene into play; the position
    // checks then already apply in the same frame.
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    // RemoveForceHero puts the body to sleep, and this wakes it again on the next running frame.
    if (Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
    if (Modules::statusGame != StatusGame::play) return;
    // On the bonus road a deep fall goes to SetDownBonusRoad. The return keeps CheckLeftTrack from
    // also ending the run in this frame.
    if (Modules::useBonus && transform()->position().y < kBonusFallDepth) {
        SetDownBonusRoad(0);
        return;
    }
    CheckLeftTrack();
}

// Leaving the track is the one way a run ends from the hero's position.
bool HeroController::CheckLeftTrack() {
    const Vector3 p = transform()->position();
    // The limits themselves still count as on the track; the run ends only beyond them, in depth
    // or to either side.
    if (p.y >= kLeaveTrackDepth && p.x <= kLeaveTrackX && p.x >= -kLeaveTrackX) return false;
    Modules::startViewOnline = false;
    NamedCall::On(Modules::networkManager.get(), "ResetRoom");
    // The status changes before the handler is called, and since Update reaches this check only
    // during play, later frames do not end the run again.
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    return true;
}

const MethodTable* HeroController::Methods() const {
    // Built on the first call and shared by all heroes. Names passed to Invoke, such as those in
    // ReStart, must match these strings, so rename both together.
    static const MethodTable t = MethodTable::Of<HeroController>()
                                     .Add("UpdateFarEnemy", &HeroController::UpdateFarEnemy)
                                     .Add("CheckCeintBlock", &HeroController::CheckCeintBlock)
                                     .Add("RemoveGuide", &HeroController::RemoveGuide)
                                     .Add("ReStart", &HeroController::ReStart)
                                     .Add("SetStopGame", &HeroController::SetStopGame)
                                     .Add("SetupShowMenu", &HeroController::SetupShowMenu)
                                     .Add("HandleBackHero", &HeroController::HandleBackHero)
                                     .Add("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe)
                                     .Add("SetBackObjectFollow", &HeroController::SetBackObjectFollow)
                                     .Add("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone)
                                     .Add("DestroyBalloon", &HeroController::DestroyBalloon)
                                     .Add("UpdateXPoint", &HeroController::UpdateXPoint)
                                     .Add("AudoHideChallenge", &HeroController::AudoHideChallenge)
                                     .Add("ResetItemUse", &HeroController::ResetItemUse);
    return &t;
}

// --- Animation ----------------------------------------------------------------------------------

void HeroController::CallAniNew(const std::string& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    Animation* player = aniHero.get();
    AnimationState* state = player && !aniClip.empty() ? player->GetState(aniClip) : nullptr;
    // An unknown or empty clip changes nothing, not even the marker, so mesAniRunNow keeps naming
    // the clip started before.
    if (!state) return;
    mesAniRunNow = typeAni;
    // With numSpeedAni 3, speedMore 1 and speedAdd 0.5 the speed is 3.5, and a maxSpeed of 3
    // lowers it to 3.
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    state->SetSpeed(speed);
    state->SetTime(0.0f);
    state->SetWrapMode(loopAni ? WrapMode::Loop : WrapMode::Once);
    player->Play(aniClip);
}

float HeroController::CallAniMenu(const std::string& aniClip, float speedAni, bool loopAni) {
    Animation* player = aniHero.get();
    AnimationState* state = player && !aniClip.empty() ? player->GetState(aniClip) : nullptr;
    // The length is divided by the speed below, so a speed of zero is refused and reported as a
    // length of 0. Unlike CallAniNew, this leaves the markers alone and does not rewind the clip.
    if (!state || speedAni == 0.0f) return 0.0f;
    state->SetSpeed(speedAni);
    state->SetWrapMode(loopAni ? WrapMode::Loop : WrapMode::Once);
    player->Play(aniClip);
    // A clip of 2 seconds at speed 0.5 gives 4 seconds.
    return state->length() / speedAni;
}

void HeroController::Play(const HeroClipMove& move) {
    if (move.marker == TypeAniRun::none) return;
    const HeroClipTable::Clips clips = HeroClipTable::Of(*this, move.marker);
    // A marker has either one fixed clip or a list to draw from at random; with neither, the
    // current clip keeps playing.
    if (clips.one) {
        CallAniNew(*clips.one, move.marker, move.loop, move.speedMore, 0.0f, -1.0f);
        return;
    }
    if (!clips.many || clips.many->empty()) return;
    const auto& list = *clips.many;
    const auto& clip = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    CallAniNew(clip, move.marker, move.loop, move.speedMore, 0.0f, -1.0f);
}

void HeroController::StartRunAnimation() {
    // The next line dereferences the clip pointer unchecked, so every marker that IsRun accepts
    // needs a single clip in HeroClipTable.
    if (!HeroClipTable::IsRun(typeAniRun)) return;
    const std::string& clip = *HeroClipTable::Of(*this, typeAniRun).one;
    CallAniNew(clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

bool HeroController::CheckAniRunBasic() const { return HeroClipTable::IsRun(mesAniRunNow); }

bool HeroController::CheckAniAllowReturnRun() const { return HeroClipTable::IsJumpOrFall(mesAniRunNow); }

bool HeroController::FlightActive() const { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

bool HeroController::CheckAniAllowJump() const {
    return !HeroClipTable::IsJump(mesAniRunNow) && !FlightActive();
}

// Unlike a jump, a down move is not refused while a jump clip is current, so it can cut a jump
// short.
bool HeroController::CheckAniAllowDown() const { return !FlightActive(); }

void HeroController::ReturnRunBasic() {
    Animation* player = aniHero.get();
    const bool playing = player && player->isPlaying();
    switch (Modules::statusGame) {
        case StatusGame::flyScene:
            if (playing) return;
            // The balloon sequence advances as clips end: after balloonUp the driver clip loops
            // and the flight starts, and after balloonDown the hero runs again and play resumes.
            if (mesAniRunNow == TypeAniRun::balloonDown) {
                SetReturnRunBasic(true);
                Modules::statusGame = StatusGame::play;
            } else if (mesAniRunNow == TypeAniRun::balloonUp) {
                CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
                FlyBalloon();
            }
            return;
        case StatusGame::over:
            // The crack waits for the fall clip to finish. This condition can hold for many
            // frames, which ShowPanelCrack allows for.
            if (statusHero == StatusHero::fallB && !playing) ShowPanelCrack();
            return;
        case StatusGame::play:
            // Run clips loop, so a stopped player here normally means that a one-time clip such as
            // a jump or side move has ended.
            if (!CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
            return;
        default: return;
    }
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // ResetDown is called first for its effect as well as its answer; if it returns true, or
    // overBonusRoad is set, clip and status stay as they are.
    if (ResetDown(true, true) || overBonusRoad) return;
    // A jump or fall clip that merely ran out does not bring back the run. Callers that pass false
    // skip this test and force the return.
    if (autoReturn && CheckAniAllowReturnRun()) return;
    // After the board call the run clip starts only if typeAniRun is already a board run. This
    // branch also ends any slowdown and skips AutoControlLast.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) StartRunAnimation();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    StartRunAnimation();
    if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide)
        skisHide->SetActive(true);
    statusHero = StatusHero::run;
    AutoControlLast();
}

void HeroController::SetAniFalling() {
    Play(HeroClipTable::Fall(typeAniRun));
    statusHero = StatusHero::fall;
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::panelCrackGlass.get();
    // An active panel means the crack was already shown, so repeated calls do not replay the sound
    // or reset the camera again.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    ResetCameraFollow();
}

// --- Restart, menu mode, online stop ------------------------------------------------------------

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    ResetCameraFollow();
    ResetStatus();
    ResetDown(false, false);
    handleJumpSkisWall = 0;
    numberLaneOld = numberLaneNew = 0;
    addMoreMove = TrackTuning::kSwipeNone;
    const Vector3 p = transform()->position();
    // Only the height survives a restart. oldPointBefore is taken after the move so that it holds
    // the new position, not the one from the last run.
    transform()->SetPosition({0.0f, p.y, 0.0f});
    oldPointBefore = transform()->position();
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(kAirborneForce);
    statusHero = StatusHero::run;
    // The run type must be set before StartRunAnimation, which picks its clip from it.
    typeAniRun = TypeAniRun::runNormal;
    StartRunAnimation();
    // Pending calls from the previous run are dropped first; otherwise a second CheckCeintBlock
    // timer would run beside the new one and an old UpdateFarEnemy could come too early.
    CancelInvoke();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::ResetStatus() {
    // Each motion has a start flag and a done flag; this puts all three in the state of having
    // finished.
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    // Any positive value removes the body and makes Update return at once. The shadow goes only
    // from 2 up, so 1 keeps it. Body users in this class test for null because of this.
    if (onlyShowMenu > 0)
        if (Rigidbody* body = Body()) Destroy(body);
    if (onlyShowMenu >= 2) RemoveShadow();
}

void HeroController::RemoveShadow() {
    if (auto* shadow = GetComponent<ShadowFixed>()) {
        shadow->RemoveShadow();
        Destroy(shadow);
    }
}

std::vector<GameObject*> HeroController::ListObjectHide() const {
    std::vector<GameObject*> out;
    // Empty references are skipped, so the result holds no null pointers.
    for (const auto& part : listObjectHide)
        if (part) out.push_back(part.get());
    return out;
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    // In ReturnRunBasic fallB leads to the cracked glass only when the game is over; with the
    // status set to stop, Update returns before that.
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    GameObject* camera = MainCameraObject();
    if (auto* page = camera ? camera->GetComponent<PageMainGame>() : nullptr) page->ButtonStopRecord();
    CancelInvoke();
}

// --- Named calls --------------------------------------------------------------------------------

void HeroController::UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

void HeroController::CheckCeintBlock() {
    if (Modules::statusGame != StatusGame::play || GuideRunning() || Modules::useBonus) return;
    RaycastHit hit;
    // Nothing overhead allows the hoverbike, and a hit outside the Default layer forbids it. A hit
    // on the Default layer leaves the last answer in force.
    if (!Physics::Raycast(RayOrigin(), {0.0f, 1.0f, 0.0f}, &hit)) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    if (hit.gameObject->layer() != Layers::Default) Modules::SetAllowHoverbike(false);
}

float HeroController::GetGroundNear() const {
    constexpr int kMaxRays = 6;
    // The rays go down at x 0 and z 0 from the hero's ray height, whatever lane the hero is in.
    Vector3 origin(0.0f, RayOrigin().y, 0.0f);
    for (int i = 0; i < kMaxRays; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, &hit)) return 0.0f;
        // Track pieces that may vanish (barriers) do not count as ground; see through them.
        const auto* barrier = hit.gameObject->GetComponent<BarrierGroundHook>();
        const bool terrain = hit.gameObject->layer() == Layers::Terrain;
        if ((terrain && !barrier) || (barrier && barrier->NeverDestroy())) return hit.point.y;
        // The next ray starts just under the surface it passed, so a hit at height 3 continues
        // from 2.9. After six rays, or when nothing is hit, the result is 0.
        origin = hit.point - Vector3(0.0f, 0.1f, 0.0f);
    }
    return 0.0f;
}

// --- Physics body -------------------------------------------------------------------------------

Rigidbody* HeroController::Body() const { return GetComponent<Rigidbody>(); }

void HeroController::SetRigibodyNormal() {
    Rigidbody* body = Body();
    if (!body) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
}

void HeroController::RemoveForceHero() {
    Rigidbody* body = Body();
    if (!body) return;
    // Both velocities are cleared before the body sleeps, so no old motion returns when it wakes.
    body->SetVelocity(Vector3(0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
    body->Sleep();
}

void HeroController::AddForceHero(float value) {
    Rigidbody* body = Body();
    if (!body) return;
    // Old velocity is cleared so that pushes do not add up. A positive value pushes down: 2 with
    // speedGame 1.5 and numSpeedAct 2 gives a vertical velocity of -6, whatever the mass. A
    // kinematic body is only woken.
    body->SetVelocity(Vector3(0.0f));
    if (!body->isKinematic())
        body->AddForce({0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f}, ForceMode::VelocityChange);
    body->WakeUp();
}

bool HeroController::CheckNearGround(float heightCheck) const {
    RaycastHit hit;
    const Vector3 origin = RayOrigin();
    // Finding nothing below counts as near the ground, so callers cannot take true as proof of a
    // surface.
    if (!Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, &hit)) return true;
    // For a dropping piece of the bonus road the distance is ignored; it counts as ground until
    // its drop starts.
    if (const auto* drop = hit.gameObject->GetComponent<BonusRoadDropHook>()) return !drop->DropStarted();
    return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

Vector3 HeroController::RayOrigin() const {
    return pointCheckRay ? pointCheckRay->transform()->position() : transform()->position();
}

// --- Camera -------------------------------------------------------------------------------------

GameObject* HeroController::MainCameraObject() const {
    Camera* main = Camera::main();
    return main ? main->gameObject() : nullptr;
}

CameraController* HeroController::MainCamera() const {
    // The controller is looked up on first use and again whenever the reference is empty; the
    // result may still be null.
    if (!camera_) {
        GameObject* main = MainCameraObject();
        camera_ = main ? main->GetComponent<CameraController>() : nullptr;
    }
    return camera_.get();
}

void HeroController::ResetCameraFollow() {
    if (CameraController* camera = MainCamera()) camera->ResetTimeFollow();
}

void HeroController::RemoveSpeedSlow() {
    // Only a slowdown is lifted: 0.6 becomes 1, while a boost of 1.5 stays.
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

void HeroController::MoveTowardsPoint(const Vector3& target, float maxStep) {
    const Vector3 p = transform()->position();
    const Vector3 d = target - p;
    const float length = glm::length(d);
    // The last step lands exactly on the target instead of passing it: with maxStep 1 and a target
    // at 3, a hero at 0 moves to 1, and one at 2.5 moves to 3. The zero test avoids a division by
    // zero even if maxStep is negative.
    transform()->SetPosition(length <= maxStep || length == 0.0f ? target : p + d / length * maxStep);
}

// --- Scenario dump ------------------------------------------------------------------------------

nlohmann::json HeroController::DumpHero() const {
    const Vector3 p = transform()->position();
    // A missing board, or one without SkisIdentity, is written as an empty idSkis, so the key is
    // present in every dump.
    const auto* skis = mySkis ? mySkis->GetComponent<SkisIdentity>() : nullptr;
    return {
        {"position", {p.x, p.y, p.z}},
        {"statusHero", ToString(statusHero)},
        {"numberLaneOld", numberLaneOld},
        {"numberLaneNew", numberLaneNew},
        {"isDown", isDown},
        {"checkFalling", checkFalling},
        {"mesAniRunNow", ToString(mesAniRunNow)},
        {"typeAniRun", ToString(typeAniRun)},
        {"addMoreMove", addMoreMove},
        {"idHero", idHero},
        {"codeBody", codeBody},
        {"idSkis", skis ? skis->IdSkis() : ""},
        {"instance", std::to_string(gameObject()->id().index) + ":" + std::to_string(gameObject()->id().generation)},
    };
}

}  // namespace kv
