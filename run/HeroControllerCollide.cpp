// The hero's contacts: which side a touch came from, landing, side hits and wall rides, head-on
// crashes, the board that absorbs a crash, the Save Me offer, pickups and the bonus road.

#include "platform/anim/Animator.h"
#include "platform/backend/BackendClient.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "run/ChangeHeightFog.h"
#include "run/EnemyController.h"
#include "run/HeroContact.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/MoveToMagnet.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "run/PlaySparksSkis.h"
#include "run/ShadowFixed.h"
#include "run/TerrainController.h"
#include "run/TrackTuning.h"
#include "state/Modules.h"

namespace kv {

namespace {

using TrackTuning::kAirborneForce;
using TrackTuning::kNearGroundHeight;
// Reach of the search in GetCollWhenBack. TestBackBarriers looks at nothing but that list, so a
// barrier more than 15 units away when the side hit happened cannot turn the bounce into a crash.
constexpr float kBackBarrierRadius = 15.0f;
constexpr float kBalloonRemoveDelay = 3.0f;
constexpr float kGateViewTime = 2.0f;
constexpr float kGateTimeFollow = 0.5f;
constexpr float kBackdropPoll = 0.1f;
constexpr float kBackSceneTimeFollow = 0.01f;
// The animator state that BackdropShown asks for. Both the switch to the bonus scene and the drop
// back to the track wait for it, so renaming the state in the animator without this string would
// leave both waiting.
constexpr const char* kBackdropShown = "BGEffectBonusRoadShow";
constexpr const char* kScoreStatistic = "Tournament";
constexpr const char* kReportSent = "Successufull leaderboard sent";
constexpr const char* kReportFailed = "Error while logging in/creating accunt !";
const Vector3 kBonusCameraPoint{0.0f, 19.5f, -5.5f};
const Vector3 kBonusCameraAngle{25.0f, 0.0f, 0.0f};

bool Playing() { return Modules::statusGame == StatusGame::play; }

void PlayParticles(GameObject* effect) {
    if (!effect) return;
    effect->SetActive(true);
    for (ParticleSystem* p : effect->GetComponentsInChildren<ParticleSystem>()) p->Play();
}

}  // namespace

// --- Contact begin and end ----------------------------------------------------------------------

void HeroController::OnCollisionEnter(const ContactInfo& contact) {
    if (onlyShowMenu > 0) return;
    GameObject* other = contact.gameObject;
    if (!Playing() && Modules::statusGame != StatusGame::flyScene) {
        // Outside play the touch is not acted on, but its object's id is kept. When play starts,
        // OnCollisionExit can then still recognise the ground the hero was already standing on.
        checkEnterExitCol = other->id();
        return;
    }
    // Set before the touch is classified, so a contact that gets this far ends the jump even if it
    // turns out to be a side or front hit.
    doneJumpHero = true;
    // The marker survives in two cases. During the balloon ride LandOnGround still compares it
    // with balloonDriver, and clearing it here would block that landing. During a wall ride,
    // handleJumpSkisWall 1 or 2, the ride's clip stays marked as running.
    if (Modules::statusGame != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    const BarrierInformation* barrier = other->GetComponent<BarrierInformation>();
    // Classified before the flight test on purpose: a bottom touch stores the ground's id in
    // checkEnterExitCol even when the flight then ignores the contact.
    typeCollider = ClassifyContact(contact, barrier);
    if (FlightActive()) return;  // flights ignore contacts
    switch (typeCollider) {
        case TypeCollider::bottom:
            // Running from one piece of ground to the next also gives bottom touches.
            // checkFalling, raised when the hero loses the ground or is dropped from above, keeps
            // those from starting a landing each time.
            if (checkFalling) LandOnGround(other);
            break;
        case TypeCollider::left:
        case TypeCollider::right: SideHit(typeCollider, barrier); break;
        case TypeCollider::front: HeadOnHit(barrier); break;
        case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
        default: break;
    }
}

// The hero gathers the figures of the touch; the side is decided by HeroContact.
TypeCollider HeroController::ClassifyContact(const ContactInfo& contact, const BarrierInformation* barrier) {
    const Transform* other = contact.gameObject->transform();
    HeroContact::Touch touch;
    // Without a contact point or the hero's own collider there is nothing to measure. The figures
    // below are then left unset and hasPoint tells Classify so.
    touch.hasPoint = !contact.contacts.empty() && myCollider;
    if (touch.hasPoint) {
        touch.point = contact.contacts.back().point;
        // The last reported point stands for the whole touch. It is also given in the collider's
        // local space, so the side can be judged relative to the hero instead of the world.
        touch.localPoint = myCollider->transform()->InverseTransformPoint(touch.point);
        touch.otherPosition = other->position();
        touch.otherHeight = other->lossyScale().y;
        touch.heroZ = transform()->position().z;
        // Taken from oldPointBefore, which SetLaneFollowItem and EnterBonusScene set to the spot
        // the hero was placed on, and not from the present x, which shifts during a lane change.
        touch.laneX = oldPointBefore.x;
        touch.rolling = isDown;
    }
    HeroContact::Barrier kind{};
    if (barrier) kind = HeroContact::Of(*barrier);
    // A null kind tells Classify that the object has no BarrierInformation at all, which differs
    // from a barrier whose values happen to be defaults.
    const TypeCollider side = HeroContact::Classify(touch, barrier ? &kind : nullptr);
    // Side and front touches leave the ground's id alone. Otherwise brushing a wall would make
    // OnCollisionExit take leaving that wall for losing the ground.
    if (side == TypeCollider::bottom) checkEnterExitCol = contact.gameObject->id();
    return side;
}

void HeroController::OnCollisionExit(const ContactInfo& contact) {
    if (onlyShowMenu > 0 || !Playing()) return;
    // If the hero has already stepped from piece A to piece B, the stored id is B's and the late
    // exit from A is ignored. A running move, jump or bounce also keeps an exit from counting as a
    // fall.
    if (!(contact.gameObject->id() == checkEnterExitCol) || mesStartMove || mesStartJump || mesStartBack) return;
    // Body and force are set before the roll and height tests, so a rolling hero or one stepping
    // off a low edge still gets the force. Those two are spared just the falling clip and the
    // landing that would follow it.
    SetRigibodyNormal();
    AddForceHero(kAirborneForce);
    if (isDown || CheckNearGround(kNearGroundHeight)) return;
    checkFalling = true;
    SetAniFalling();
    ResetCameraFollow();
}

// --- Landing ------------------------------------------------------------------------------------

void HeroController::LandOnGround(GameObject* ground) {
    if (Modules::statusGame == StatusGame::flyScene) {
        // In the balloon scene a landing counts while balloonDriver is the running animation; a
        // bottom touch in another phase of the ride changes nothing here.
        if (mesAniRunNow == TypeAniRun::balloonDriver) LandFromBalloon(ground);
        return;
    }
    HandleOnTerrain();
    // A hero that lands while rolling keeps the roll; going back to the run clip here would cut it
    // short.
    if (!isDown) SetReturnRunBasic(false);
    AutoControlLast();
}

// The balloon stays behind on the track where the hero touched down.
void HeroController::LandFromBalloon(GameObject* ground) {
    HandleOnTerrain();
    Play({TypeAniRun::balloonDown});
    // Hung on the ground piece, the balloon moves away with the track while the hero runs on,
    // until the delayed DestroyBalloon removes it.
    if (myHotAirBalloon) myHotAirBalloon->transform()->SetParent(ground->transform(), true);
    Invoke("DestroyBalloon", kBalloonRemoveDelay);
    SetFogEffect(false);
}

void HeroController::DestroyBalloon() {
    // Called by the timer after a landing and directly by TakeBalloon, so having no balloon is a
    // normal case.
    if (myHotAirBalloon) Destroy(myHotAirBalloon.get());
    myHotAirBalloon = nullptr;
}

// --- Side hits and wall rides -------------------------------------------------------------------

void HeroController::SideHit(TypeCollider side, const BarrierInformation* barrier) {
    // A side hit while the hero is still bouncing back from an earlier one is no longer a stumble:
    // the board absorbs it, or without a board the run ends with the backScene crash.
    if (mesStartBack) {
        if (Modules::useSkis)
            RebornSkis();
        else
            ColliderWithBarrier(TypeFalling::backScene);
        return;
    }
    // While a wall ride is on, the wall keeps touching the hero's side. Those touches must neither
    // restart the ride nor bounce the hero off.
    if (handleJumpSkisWall != 0) return;
    if (barrier && barrier->supportSkis && Modules::useSkis) {
        StartWallRide(side);
        return;
    }
    ColliderObjectSlowSpeed();
    // The barriers are gathered at the place of the hit, before HandleBackHero is called, because
    // TestBackBarriers later checks the hero's position against this list.
    GetCollWhenBack();
    HandleBackHero(1.0f);
}

void HeroController::StartWallRide(TypeCollider side) {
    JumpHero();
    const bool left = side == TypeCollider::left;
    // 1 is a ride on the left wall, 2 on the right, 0 none. Other than 0 it makes SideHit ignore
    // side touches and OnCollisionEnter keep the animation marker.
    handleJumpSkisWall = left ? 1 : 2;
    Play(HeroClipTable::WallRide(left, Modules::useMagnet));
    if (auto* sparks = skisNow ? skisNow->GetComponent<PlaySparksSkis>() : nullptr) sparks->PlayParticle(left);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
}

void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    Physics::OverlapSphere(transform()->position(), kBackBarrierRadius, &overlap_, Layers::Mask(Layers::Barrier));
    // Copied out as Refs because overlap_ is a shared buffer that ClearAroundForBoard refills, and
    // because a barrier may be gone by the time of the test; TestBackBarriers skips emptied
    // entries.
    for (Collider* c : overlap_) listCollCheck.emplace_back(c);
}

// A bounce back that ends inside a barrier is a crash; true when one was hit.
bool HeroController::TestBackBarriers() {
    const Vector3 p = transform()->position();
    for (const Ref<Collider>& c : listCollCheck) {
        // What must lie inside the bounds is the hero's position, a single point, not its
        // collider. The first barrier found ends the loop, so one bounce costs at most one board
        // or one crash.
        if (!c || !c->bounds().Contains(p)) continue;
        if (Modules::useSkis)
            RebornSkis();
        else
            ColliderWithBarrier(TypeFalling::backScene);
        return true;
    }
    return false;
}

// --- Head-on hits, stumbles and crashes ---------------------------------------------------------

void HeroController::HeadOnHit(const BarrierInformation* barrier) {
    // With a board, a front contact uses it up even when the object has no BarrierInformation.
    // Without a board such an object is ignored, since it is the barrier that says how the hero
    // falls.
    if (Modules::useSkis) {
        RebornSkis();
        return;
    }
    if (!barrier) return;
    Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
    ColliderWithBarrier(barrier->typeFalling);
}

void HeroController::ColliderObjectSlowSpeed() {
    if (!Playing() || GuideRunning()) return;
    // Starting from 2, the first stumble leaves 1: the hero slows down and UpdateFarEnemy is
    // scheduled. A second one before the distance recovers leaves 0, and the hero is caught unless
    // a board takes it, which puts the distance back to 2. While the tutorial runs, stumbles cost
    // nothing.
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy != 0) {
        if (!FlightActive()) {
            Modules::speedAddMoreUse = Modules::speedSlowCollider;
            Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
        }
    } else if (Modules::useSkis) {
        RemoveBoardTimers();
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    // On the bonus road a crash does not end the run. It ends the bonus, with animation 1, and the
    // hero is later dropped back on the normal track.
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    // Called directly because CancelInvoke below also drops the delayed call ShowGate may have
    // left. Without it the camera would stay on the gate's point and the gate would stay off its
    // segment.
    SetBackObjectFollow();
    HandleBackHero(1.0f);
    // Must come before PlayCrash, which schedules ShowBoxSaveMe; in the other order the offer
    // would be cancelled along with the old timers.
    CancelInvoke();
    PlayCrash(typeDie);
    if (GameObject* challenge = Modules::panelChallenge.get()) challenge->SetActive(false);
    Modules::statusGame = StatusGame::over;
}

void HeroController::PlayCrash(TypeFalling typeDie) {
    // The offer waits for the fall to be seen: 1 second for front and back, 2 for backScene, 3 for
    // being caught.
    float offerDelay = 1.0f;
    switch (typeDie) {
        case TypeFalling::front:
            Play({TypeAniRun::dieFront});
            statusHero = StatusHero::fallA;
            break;
        case TypeFalling::back:
            Play({TypeAniRun::dieBack});
            statusHero = StatusHero::fallA;
            break;
        case TypeFalling::backScene:
            Play({TypeAniRun::dieBackScene});
            statusHero = StatusHero::fallB;
            if (CameraController* camera = MainCamera()) camera->timeFollow = kBackSceneTimeFollow;
            offerDelay = 2.0f;
            break;
        // Takes policeCatch and any value without a case of its own. The distance is forced to 0
        // because a head-on hit can also lead here without a stumble having counted it down.
        default:
            Play({TypeAniRun::dieCatch});
            statusHero = StatusHero::fallC;
            Modules::distanceEnemy = 0;
            if (EnemyController* chaser = Chaser()) chaser->SetNearFarPoint(false);
            offerDelay = 3.0f;
            break;
    }
    Invoke("ShowBoxSaveMe", offerDelay);
}

void HeroController::SetBackObjectFollow() {
    ResetCameraFollow();
    if (CameraController* camera = MainCamera()) camera->objectFollow = Modules::mainCharacter;
    ReturnGate();
}

// The gate goes back onto its segment: the segments are pooled and pass by again.
void HeroController::ReturnGate() {
    GameObject* gate = itemCamera.get();
    // Cleared before anything else, so a second call, such as the timer after a crash has already
    // returned the gate, finds nothing to do.
    itemCamera = nullptr;
    if (!gate) return;
    // If the segment no longer exists there is no place to go back to, and the detached gate would
    // otherwise stay in the scene.
    if (!gateParent_) {
        Destroy(gate);
        return;
    }
    gate->transform()->SetParent(gateParent_.get(), false);
    // The pose is local to the segment, so the gate returns to its own spot on it however far the
    // segment has moved meanwhile.
    gate->transform()->SetLocalPosition(gateLocalPoint_);
    gate->transform()->SetLocalRotation(gateLocalRotation_);
    gateParent_ = nullptr;
}

// --- The board absorbs a crash ------------------------------------------------------------------

void HeroController::RebornSkis() {
    PlayParticles(Modules::parSkisCollider.get());
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    ClearAroundForBoard();
    RemoveBoardTimers();
    // At 2 the hero can stumble once more without being caught, just as after taking a flight.
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// Barriers and pickups close to the hero vanish so the run can go on from here.
void HeroController::ClearAroundForBoard() {
    GameObject* hero = Modules::mainCharacter.get();
    if (!hero) return;
    // The radius grows with the game speed, so the cleared stretch stays about the same in running
    // time: at twice the speed it reaches twice as far. No layer mask is passed, as pickups are
    // wanted too.
    Physics::OverlapSphere(hero->transform()->position(), Modules::rangeReborn * Modules::speedGame, &overlap_);
    for (Collider* c : overlap_) {
        GameObject* go = c->gameObject();
        if (const auto* barrier = go->GetComponent<BarrierInformation>()) {
            GameObject* root = barrier->parentBarrier.get();
            // The collider may be one part of a larger barrier, so it is the parent that is reset
            // and switched off. Barriers without a parent set, or marked neverDestroy, stay on the
            // track.
            if (!root || barrier->neverDestroy) continue;
            if (auto* controller = root->GetComponent<BarrierController>()) controller->ResetBarrier();
            root->SetActive(false);
        } else if (auto* item = go->GetComponent<ItemInformation>()) {
            const TypeItems t = item->typeItem;
            // These markers steer the run and must stay. If an endTunner vanished after its
            // startTunner had been passed, the hoverbike would not be allowed again at the
            // tunnel's end.
            if (t == TypeItems::nextGate || t == TypeItems::startTunner || t == TypeItems::endTunner) continue;
            item->ResetItem();
            go->SetActive(false);
        }
    }
}

// The board is ended through its timer panel; the callers do not clear useSkis themselves.
void HeroController::RemoveBoardTimers() { RemoveProgress(TypeItems::hoverboard); }

// --- Save Me ------------------------------------------------------------------------------------

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    GameObject* camera = MainCameraObject();
    if (auto* page = camera ? camera->GetComponent<PageMainGame>() : nullptr) page->ButtonStopRecord();
    // In an online run there is no offer and no score report here; the room is cancelled instead.
    if (Modules::startViewOnline) {
        NamedCall::On(Modules::networkManager.get(), "CancelRoom");
        return;
    }
    // The call comes seconds after the crash. If the run has left the over state by then, neither
    // the score nor the offer is due.
    if (Modules::statusGame != StatusGame::over) return;
    // Reported each time the offer comes up, before the box is looked for. A run that is saved and
    // lost again therefore reports twice. The cast drops the fraction of the score.
    SendLeaderboardKillScore(static_cast<int>(Modules::scorePlayer));
    GameObject* box = Modules::mesSaveMeBox.get();
    if (!box) return;
    NamedCall::Open(box);
    NamedCall::On(box, "StartShowMessage");
}

void HeroController::SendLeaderboardKillScore(int score) {
    if (!backendClient) {
        Debug::Log(kReportFailed);
        return;
    }
    UpdateStatisticsRequest request;
    request.statistics.push_back({kScoreStatistic, score, {}});
    // The answer arrives later. Both callbacks capture nothing, so they stay valid even if the
    // hero is gone by then.
    backendClient->UpdateStatistics(
        request, [](const EmptyResult&) { Debug::Log(kReportSent); },
        [](const BackendError&) { Debug::Log(kReportFailed); });
}

// --- Pickups and markers ------------------------------------------------------------------------

void HeroController::OnTriggerEnter(Collider* other) {
    if (onlyShowMenu > 0 || !Playing() || !other) return;
    GameObject* pickup = other->gameObject();
    if (auto* item = pickup->GetComponent<ItemInformation>()) PickUp(item, pickup);
}

void HeroController::PickUp(ItemInformation* item, GameObject* pickup) {
    // Position and type are read first, because the item is reset and usually switched off before
    // RunFunctionItem uses them.
    const Vector3 p = pickup->transform()->position();
    const TypeItems type = item->typeItem;
    HighItemsController* pool = PoolOthers();
    switch (type) {
        case TypeItems::balloon: TakeBalloon(item, pickup); return;
        case TypeItems::nextGate: ShowGate(item, pickup); return;
        case TypeItems::startTunner: Modules::SetAllowHoverbike(false); return;
        case TypeItems::endTunner: Modules::SetAllowHoverbike(true); return;
        case TypeItems::coin: {
            const Transform* shown = pickup->transform()->childCount() > 0 ? pickup->transform()->GetChild(0) : nullptr;
            // A coin that carries MoveToMagnet, or whose first child is switched off, is passed
            // over here: no effect, no count and no reset.
            if (pickup->GetComponent<MoveToMagnet>() || (shown && !shown->gameObject()->activeSelf())) return;
            if (pool) pool->PlayEffectEatCoins(p);
            break;
        }
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            // Of this position the height is what lasts. SetLaneFollowItem, reached through
            // RunFunctionItem, then puts x on a lane and z at 0.
            transform()->SetPosition(p);
            if (pool) pool->PlayEffectEatItems(p);
            break;
        case TypeItems::challenge:
            // RunFunctionItem receives no more than type and x, so the letter and its place in the
            // word travel to TakeChallengeItem in these two fields and must be set before it runs.
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            if (pool) pool->PlayEffectEatItems(p);
            break;
        default:
            if (pool) pool->PlayEffectEatItems(p);
            break;
    }
    item->ResetItem();
    if (type != TypeItems::trampoline && type != TypeItems::roadBonus) pickup->SetActive(false);
    RunFunctionItem(type, p.x, false);
}

// The hero takes the balloon with it: a copy rides along, the pickup itself goes.
void HeroController::TakeBalloon(ItemInformation* item, GameObject* pickup) {
    const Vector3 p = pickup->transform()->position();
    transform()->SetPosition(p);
    // A balloon still held from an earlier ride goes first, since the handle is about to be
    // overwritten. The copy is made while the pickup is still active, before the reset and
    // switch-off below.
    DestroyBalloon();
    GameObject* balloon = Instantiate(pickup, p, pickup->transform()->rotation());
    balloon->transform()->SetParent(transform(), true);
    // The copy rides on the hero, so its collider must not take part in contacts.
    if (auto* volume = balloon->GetComponent<Collider>()) volume->SetEnabled(false);
    if (auto* record = balloon->GetComponent<ItemInformation>()) Destroy(record);  // the copy is scenery now
    myHotAirBalloon = balloon;
    item->ResetItem();
    pickup->SetActive(false);
    RunFunctionItem(TypeItems::balloon, p.x, false);
}

void HeroController::ShowGate(const ItemInformation* item, GameObject* gate) {
    if (!item->pointFllow) return;
    // There are fields for one gate's home only, so a gate still on view goes back before they are
    // overwritten. Parent and local pose must then be read before SetParent(nullptr), which would
    // lose them.
    ReturnGate();
    itemCamera = gate;
    gateParent_ = gate->transform()->parent();
    gateLocalPoint_ = gate->transform()->localPosition();
    gateLocalRotation_ = gate->transform()->localRotation();
    gate->transform()->SetParent(nullptr, true);  // the view holds still while the track runs on
    if (CameraController* camera = MainCamera()) {
        camera->objectFollow = item->pointFllow;
        camera->timeFollow = kGateTimeFollow;
    }
    Invoke("SetBackObjectFollow", kGateViewTime);
}

// --- The bonus road -----------------------------------------------------------------------------

// Every frame at the top of the launch: wait for the backdrop, switch the scene, then drop.
void HeroController::RunBonusRoadTop() {
    if (Modules::startBonusRoad) {
        DropOntoBonusRoad();
        return;
    }
    // hideMeshBonus also serves as the mark that the scene has been switched, so EnterBonusScene
    // runs once per launch. DropOntoBonusRoad clears it for the next.
    if (!hideMeshBonus && BackdropShown()) EnterBonusScene();
    // Read after EnterBonusScene, which may just have moved the hero to x 0; an earlier copy would
    // put it back on its old lane.
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, jumpBonusHeight, p.z});
}

void HeroController::DropOntoBonusRoad() {
    Modules::statusGame = StatusGame::play;
    Modules::startBonusRoad = false;
    mesStartMove = mesStartBack = hideMeshBonus = false;
    doneMoveLeftRight = doneBackHero = true;
    ShowHeroParts(true);
    SetAniFalling();
    ResetCameraFollow();
}

void HeroController::EnterBonusScene() {
    hideMeshBonus = true;
    ShowHeroParts(false);
    // Lane numbers, position and oldPointBefore are brought to the middle lane together.
    // ClassifyContact measures side touches from oldPointBefore.x, so a stale value would misjudge
    // them on the bonus road.
    numberLaneOld = numberLaneNew = 0;
    const Vector3 p = transform()->position();
    transform()->SetPosition({0.0f, p.y, p.z});
    oldPointBefore = transform()->position();
    if (EnemyController* chaser = Chaser()) chaser->HideMesh();
    if (TerrainController* terrain = Terrain()) terrain->SetBonusScene();
    if (CameraController* camera = MainCamera()) {
        camera->SetPointAngle(kBonusCameraPoint, kBonusCameraAngle, Modules::timeShowChest, 1.0f);
        Modules::PlayAudioClipLoop(Modules::audioRoadBonus, camera->gameObject());
    }
    // The backdrop is told to close after the terrain, camera and hero have been changed, so the
    // switch happens behind it.
    NamedCall::Trigger(Modules::panelBGEffectBonus.get(), "TriClose");
}

void HeroController::ShowHeroParts(bool shown) {
    if (auto* shadow = GetComponent<ShadowFixed>()) shadow->SetActiveShadow(shown);
    // Just the children are hidden. The hero object stays active, as RunBonusRoadTop has to go on
    // running each frame to wait for the drop.
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(shown);
}

bool HeroController::BackdropShown() const {
    // A missing panel or animator counts as not shown, so callers keep waiting instead of
    // switching scenes in plain view.
    GameObject* backdrop = Modules::panelBGEffectBonus.get();
    const Animator* animator = backdrop ? backdrop->GetComponent<Animator>() : nullptr;
    return animator && animator->IsInState(kBackdropShown);
}

void HeroController::SetDownBonusRoad(int typeAni) {
    // A second hit, or the reward box, while the hero is already leaving must not start the exit
    // again.
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    if (typeAni == 0)
        SetAniFalling();
    else if (typeAni == 1)
        Play({TypeAniRun::dieBack});
    else
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    NamedCall::Open(Modules::panelBGEffectBonus.get());
    Invoke("CheckEffectBonusDone", kBackdropPoll);
}

// Back to the normal track once the backdrop covers the screen: the hero drops in from above.
void HeroController::CheckEffectBonusDone() {
    if (!BackdropShown()) {
        Invoke("CheckEffectBonusDone", kBackdropPoll);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    transform()->SetPosition({0.0f, jumpCableHeight, 0.0f});
    mesStartMove = mesStartJump = mesStartBack = doneJumpHero = false;
    doneMoveLeftRight = doneBackHero = checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(kAirborneForce);
    // EnterBonusRoad set the distance to 2, so 1 or less means the hero stumbled on the bonus
    // road. In that case alone the hidden chaser comes back, with the usual timer to fall behind.
    if (Modules::distanceEnemy <= 1) {
        if (EnemyController* chaser = Chaser()) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    ResetCameraFollow();
    if (TerrainController* terrain = Terrain()) terrain->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    if (GameObject* camera = MainCameraObject()) Modules::PlayAudioClipLoop(Modules::audioBackgrond, camera);
    NamedCall::Trigger(Modules::panelBGEffectBonus.get(), "TriClose");
    // Set after the hero, chaser and terrain are in place. Until then OnCollisionEnter just notes
    // the id of what is touched; from here, with checkFalling raised, the next bottom touch is a
    // landing.
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}

// --- Objects the hero reaches -------------------------------------------------------------------

EnemyController* HeroController::Chaser() const {
    // The chaser is kept by the page on the camera object. Any missing link gives null, which the
    // callers treat as having no chaser to move or hide.
    GameObject* camera = MainCameraObject();
    const auto* page = camera ? camera->GetComponent<PageMainGame>() : nullptr;
    GameObject* chaser = page ? page->createEnemyLeft.get() : nullptr;
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

TerrainController* HeroController::Terrain() const {
    GameObject* camera = MainCameraObject();
    return camera ? camera->GetComponent<TerrainController>() : nullptr;
}

HighItemsController* HeroController::PoolOthers() const {
    GameObject* pool = Modules::poolOthers.get();
    return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void HeroController::SetFogEffect(bool on) {
    GameObject* camera = MainCameraObject();
    auto* fog = camera ? camera->GetComponent<ChangeHeightFog>() : nullptr;
    if (!fog) return;
    // The values are reset while switching off, so the next balloon ride does not begin with what
    // the last one left.
    if (!on) fog->ResetValue();
    fog->SetEnabled(on);
}

}  // namespace kv
