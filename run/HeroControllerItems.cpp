// What each pickup does to the run: counters, power-ups with their worn models, base animations
// and on-screen timers, flights and their fly effect, the balloon ride, the hoverboard called from
// stock, missions and challenge letters, and the bonus road's entry and reward box.
#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/NamedCall.h"
#include "run/PanelShowUseItem.h"
#include "run/PowerUpTimers.h"
#include "run/BarrierController.h"
#include "run/TerrainController.h"
#include "run/TrackTuning.h"
#include "state/Modules.h"

namespace kv {

namespace {

constexpr int kIconHoverboard = 0, kIconSneaker = 1, kIconMagnet = 2, kIconJetpack = 3, kIconXPoint = 4,
              kIconHoverbike = 5;
constexpr float kPointTextTime = 0.3f;
constexpr float kChallengeShowTime = 2.0f;
using TrackTuning::kFlightPitchRate;
using TrackTuning::kLaneWidth;
// Multiplies speedAddUseRocket in CreateEffectItemFly, so a trampoline flight gets three quarters
// of the speed factor a jetpack gets.
constexpr float kTrampolineFlySpeed = 0.75f;
const Vector3 kBalloonCameraRaise{0.0f, 3.0f, 0.0f};
// Reward box on the bonus road: amount by reward kind 1..4 (keys, boards, head starts, boosters).
constexpr int kBonusBoxAmounts[] = {15, 15, 10, 7};

std::shared_ptr<Sprite> Icon(int index) {
    const auto& icons = Modules::listIconItem;
    // An icon missing from the list gives null instead of reading past its end; the power-up still
    // starts.
    return static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)] : nullptr;
}

void ShowItemPart(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// --- Applying an item ---------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer += 1;
            if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
            break;
        case TypeItems::key: Modules::totalKey += 1; break;
        case TypeItems::sneaker:
            // The flag is tested before it is set: a second pair picked up while the first is worn
            // attaches no more models and just calls for the timer panel again.
            if (!Modules::usePower) {
                AttachModel(Modules::itemShoeLeft.get(), "ShoeLeft");
                AttachModel(Modules::itemShoeRight.get(), "ShoeRight");
            }
            Modules::usePower = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconSneaker));
            break;
        case TypeItems::magnet:
            if (!Modules::useMagnet) AttachModel(Modules::itemMagnet.get(), "Magnet");
            Modules::useMagnet = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconMagnet));
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::hoverbike: StartFlight(codeItem, pointXItems); break;
        case TypeItems::xpoint: TakeXPoint(); break;
        // Stock is capped at its maximum; a board found beyond it is taken from the track without
        // adding anything.
        case TypeItems::hoverboard: Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard); break;
        case TypeItems::scoreBooster: TakeScoreBooster(useBuy); break;
        case TypeItems::headStart:
            Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
            break;
        case TypeItems::mysteryBox: Modules::totalMysteryBox += 1; break;
        case TypeItems::balloon: {
            SetLaneFollowItem(pointXItems);
            // The balloon may replace a running flight. SetAniAddBalloon clears that flight's
            // flags and models but not its speed, particles or widened collider, so they are ended
            // here.
            RemoveEffectItemFly();
            mesStartMove = mesStartJump = mesStartBack = false;
            doneMoveLeftRight = doneJumpHero = doneBackHero = true;
            Modules::distanceEnemy = 2;
            // From here bottom touches go to LandFromBalloon instead of the normal landing.
            Modules::statusGame = StatusGame::flyScene;
            SetAniAddBalloon();
            if (CameraController* camera = MainCamera()) camera->UpdateDeltaPoint(kBalloonCameraRaise);
            if (HighItemsController* pool = PoolOthers()) pool->ResetAllItems();
            break;
        }
        case TypeItems::missions: TakeMissionItem(); break;
        case TypeItems::challenge: TakeChallengeItem(); break;
        case TypeItems::roadBonus: EnterBonusRoad(pointXItems); break;
        case TypeItems::boxBonus: TakeBonusBox(); break;
        default: break;  // gates and tunnel markers act on contact only
    }
}

// Jetpack, hoverbike and trampoline: snap to the pickup's lane and rise to the flight height.
void HeroController::StartFlight(TypeItems codeItem, float pointXItems) {
    // The model is attached while the flag still tells whether one is worn; the switch below sets
    // the flag. A second jetpack during a flight thus keeps the model it has.
    if (codeItem == TypeItems::jetpack && !Modules::useRocket) AttachModel(Modules::itemRocket.get(), "Rocket");
    if (codeItem == TypeItems::hoverbike && !Modules::useCable) AttachModel(Modules::itemCable.get(), "Cable");
    SetLaneFollowItem(pointXItems);
    Modules::distanceEnemy = 2;
    switch (codeItem) {
        case TypeItems::jetpack:
            Modules::useRocket = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconJetpack));
            CreateEffectItemFly(1.0f);
            SetAniAddRocket();
            break;
        case TypeItems::hoverbike:
            Modules::useCable = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconHoverbike));
            CreateEffectItemFly(1.0f);
            SetAniAddCable();
            break;
        default:
            Modules::useJumper = true;
            // After the switch: ending a hoverbike there ends its fly effect, not this one.
            SetAniAddJumper();
            CreateEffectItemFly(kTrampolineFlySpeed);
            break;
    }
    JumpHero();
}

void HeroController::AttachModel(GameObject* itemTemplate, const char* name) {
    Modules::SetModelUseItem(Modules::mainCharacter.get(), codeBody, itemTemplate, name, true);
}

void HeroController::TakeXPoint() {
    // With a multiplier of 5, numberXpoint becomes 5 and the multiplier 10. Another pickup before
    // it ends does not double again. The amount is remembered so that RemoveXPointItem can take
    // off those same 5.
    if (!Modules::useXPoint) {
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, Vector3(0.0f), Modules::containEffectAddPoint.get(),
                                         kPointTextTime);
        // The figure on screen changes 0.3 seconds later, the same time that is given to the
        // effect showing the added points.
        Invoke("UpdateXPoint", kPointTextTime);
    }
    Modules::useXPoint = true;
    Modules::SetPanelShowItem(TypeItems::xpoint, Icon(kIconXPoint));
}

void HeroController::TakeScoreBooster(bool useBuy) {
    // A booster found on the track goes into stock. A bought one works at once and adds 1 to the
    // multiplier.
    if (!useBuy) {
        Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
        return;
    }
    Modules::xPointPlayer += 1;
    Modules::ShowPanelEffectAddPoint(1, Vector3(0.0f), Modules::containEffectAddPoint.get(), kPointTextTime);
    Invoke("UpdateXPoint", kPointTextTime);
}

void HeroController::TakeMissionItem() {
    Modules::runItemMissions += 1;
    // Tested for equality, so the reward is given when the count reaches the total and not again
    // for items beyond it.
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        // The finished mission is copied and saved as the old one before the current entry is
        // emptied; the other order would store an empty string.
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse = "";
        Modules::SaveDataMissions();
        ShowItemPart(Modules::panelMissions, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions, Vector3(0.0f));
    } else if (!Modules::dataMissionsUse.empty()) {
        NamedCall::On(MainCameraObject(), "UpdateValueMissions");
        ShowItemPart(Modules::panelMissions, true);
    }
}

// Letters count only in order; a letter out of turn is ignored.
void HeroController::TakeChallengeItem() {
    auto& collected = Modules::listTextColect;
    // The index counts from 0: with two letters collected, just the letter with index 2 is
    // accepted. This also turns down a letter the hero already has.
    if (indexChallenge != static_cast<int>(collected.size())) return;
    collected.push_back(valueChallenge);
    if (collected.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse = "";
        Modules::SaveDataChallenge();
        ShowItemPart(Modules::panelChallenge, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge, Vector3(0.0f));
    } else if (!Modules::dataChallengeUse.empty()) {
        NamedCall::On(MainCameraObject(), "UpdateValueChallenge");
        ShowItemPart(Modules::panelChallenge, true);
        Invoke("AudoHideChallenge", kChallengeShowTime);
    }
}

void HeroController::TakeBonusBox() {
    if (!Modules::useBonus) return;
    Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
    // The upper bound is exclusive, so kind is 1 to 4 and kind - 1 stays inside the table: kind 4
    // reads entry 3 and gives 7.
    const int kind = Random::Range(1, 5);
    Modules::BonusMissionsChallenge(kind, "", kBonusBoxAmounts[kind - 1], Vector3(0.0f));
    SetDownBonusRoad(2);
}

void HeroController::EnterBonusRoad(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    Modules::distanceEnemy = 2;
    Modules::useBonus = true;
    Modules::SetAllowHoverbike(false);
    // Contacts and pickups are ignored in this state, from the launch until DropOntoBonusRoad
    // returns to play. The hoverbike stays forbidden longer, until CheckEffectBonusDone allows it
    // on the way back.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
}

void HeroController::SetLaneFollowItem(float pointItems) {
    const int n = Mathf::RoundToInt(pointItems);
    // The rounded x must pass 1 to leave the middle: 1.4 rounds to 1 and gives lane 0, 1.6 rounds
    // to 2 and gives lane 1, and the left side mirrors this.
    const int lane = n < -1 ? -1 : (n > 1 ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    // Position, both lane numbers and oldPointBefore are set together, so no lane change is left
    // half done and side touches are measured from the new lane.
    transform()->SetPosition({kLaneWidth * static_cast<float>(lane), transform()->position().y, 0.0f});
    oldPointBefore = transform()->position();
}

void HeroController::UpdateXPoint() {
    if (Modules::textXPointPlay) Modules::textXPointPlay->text = "x" + std::to_string(Modules::xPointPlayer);
}

void HeroController::AudoHideChallenge() { ShowItemPart(Modules::panelChallenge, false); }

// --- The hoverboard from stock ------------------------------------------------------------------

bool HeroController::CanCallSkis() const {
    // UseSkis asks this before the tutorial step and CallSkis asks it again, so a caller that goes
    // straight to CallSkis cannot spend a board on the bonus road, in flight or with none in
    // stock.
    return Modules::statusGame == StatusGame::play && !Modules::useBonus && !Modules::useSkis && !FlightActive() &&
           Modules::totalSkis >= 1;
}

void HeroController::CallSkis() {
    if (!CanCallSkis()) return;
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    Modules::SetPanelShowItem(TypeItems::hoverboard, Icon(kIconHoverboard));
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    // Saved at the moment of the call, so the board stays spent however the run ends.
    Modules::SaveSkis();
    // The model is kept because StartWallRide looks for the spark effect on it.
    skisNow = Modules::SetModelUseItem(Modules::mainCharacter.get(), codeBody, mySkis.get(), "Skis", true);
    StartSkisAnimation();
    ResetDown(false, false);
}

void HeroController::StartSkisAnimation() {
    using T = TypeAniRun;
    // The name of the call clip may be empty or may not exist on this hero's animation, and both
    // cases count as having none.
    const bool hasCall = aniHero && !aniCallSkis.empty() && aniHero->GetState(aniCallSkis);
    if (hasCall) {
        // The base animation is switched to its board version without being started, since the
        // call clip plays first.
        typeAniRun = HeroClipTable::WithSkis(typeAniRun);
        Play({T::callSkis});
        return;
    }
    RemoveSpeedSlow();
    // Without a call clip the board's run starts at once.
    const T withSkis = HeroClipTable::WithSkis(typeAniRun);
    if (withSkis != typeAniRun) Play({withSkis});
}

// --- Switching base animations for a new power-up -----------------------------------------------

void HeroController::SetAniAddMagnet() {
    using T = TypeAniRun;
    const T before = typeAniRun;
    typeAniRun = HeroClipTable::WithMagnet(typeAniRun);
    if (isDown) return;  // a roll runs to its end, which starts the new run clip
    // Restarting a run clip that has not changed would make it jump back to its first frame, so it
    // is started just when the magnet gives another one.
    if (typeAniRun != before) StartRunAnimation();
    ResetDown(false, false);
}

// Hidden, not removed: useSkis stays set during a flight, and SetAniAfterFall uses it to choose
// the board's run for the landing.
void HeroController::HideSkisModel() { skisHide = Modules::HideModelUseItem(Modules::mainCharacter.get(), "Skis"); }

void HeroController::SetAniAddRocket() {
    EndTimersFor(TypeItems::jetpack);
    HideSkisModel();
    // The hoverbike is cleared by hand instead of through RemoveCableItem, which would also stop
    // the fly effect StartFlight has just begun for the jetpack. SetAniAddCable does the same with
    // the rocket.
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Cable");
    }
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    StartRunAnimation();
}

void HeroController::SetAniAddCable() {
    EndTimersFor(TypeItems::hoverbike);
    HideSkisModel();
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Rocket");
    }
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    StartRunAnimation();
}

void HeroController::SetAniAddJumper() {
    EndTimersFor(TypeItems::trampoline);
    HideSkisModel();
    if (Modules::useCable) RemoveCableItem(false);
    typeAniRun = TypeAniRun::runJumper;
    Play({TypeAniRun::runJumper});
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    EndTimersFor(TypeItems::balloon);
    HideSkisModel();
    GameObject* hero = Modules::mainCharacter.get();
    Modules::useCable = false;
    Modules::RemoveModelUseItem(hero, "Cable");
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(hero, "Rocket");
    Modules::useJumper = false;
    // The base run for after the ride is chosen now, from the board and magnet flags, and then the
    // rising clip is played over it.
    SetAniAfterFall();
    Play({TypeAniRun::balloonUp});
}

// The bonus road is run bare: every power-up ends without its fall animation.
void HeroController::SetAniAddBonus() {
    // The timers go first. The tests below then end just what is still in use, so nothing already
    // ended by its timer is removed twice.
    EndTimersFor(TypeItems::roadBonus);
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    typeAniRun = TypeAniRun::runNormal;
    Play({TypeAniRun::runBonus});
}

// Works from the flags alone, so useSkis and useMagnet must be up to date before the call.
void HeroController::SetAniAfterFall() { typeAniRun = HeroClipTable::Grounded(Modules::useSkis, Modules::useMagnet); }

// --- Ending a power-up --------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Skis");
    skisNow = nullptr;
    // With setAni false the clips are left to the caller: SetAniAddBonus ends several power-ups in
    // a row and then plays one clip of its own.
    if (setAni) SetAniRemoveSkis();
}

void HeroController::SetAniRemoveSkis() {
    using T = TypeAniRun;
    const T before = typeAniRun;
    typeAniRun = HeroClipTable::WithoutSkis(typeAniRun);
    if (isDown) return;  // a roll runs to its end, which starts the new run clip
    if (typeAniRun != before) StartRunAnimation();
    ResetDown(false, false);
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::SetAniRemoveMagnet() {
    using T = TypeAniRun;
    const T before = typeAniRun;
    typeAniRun = HeroClipTable::WithoutMagnet(typeAniRun);
    if (isDown) return;  // a roll runs to its end, which starts the new run clip
    if (typeAniRun != before) StartRunAnimation();
    ResetDown(false, false);
}

void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    GameObject* hero = Modules::mainCharacter.get();
    Modules::RemoveModelUseItem(hero, "ShoeLeft");
    Modules::RemoveModelUseItem(hero, "ShoeRight");
}

// Takes back exactly what the multiplier pickup added; bought boosters stay.
void HeroController::RemoveXPointItem() {
    if (Modules::useXPoint) {
        // Subtracts the stored amount instead of halving. If 5 was doubled to 10 and a bought
        // booster made it 11, 6 remains. The flag is cleared afterwards, so a second call takes
        // nothing more.
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
    Modules::useXPoint = false;
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
    if (setAni) BarrierController::ClearLandingWindow();  // the flight has ended: the hero drops
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(Modules::mainCharacter.get(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
    if (setAni) BarrierController::ClearLandingWindow();  // the flight has ended: the hero drops
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // The fall clip is looked up from the flight's base animation, so this must come before
    // SetAniAfterFall overwrites typeAniRun with the running one.
    Play(HeroClipTable::FlightFall(typeAniRun));
    SetAniAfterFall();
}

void HeroController::RemoveProgress(TypeItems codeItem) {
    // Power-ups that a crash or another item cuts short are ended here through their timer panel.
    // Without the container there are no panels and nothing happens.
    GameObject* items = Modules::containMesItems.get();
    if (!items) return;
    for (Transform* child : items->transform()->children())
        if (auto* timer = child->gameObject()->GetComponent<PanelShowUseItem>(); timer && timer->codeItemNow == codeItem)
            timer->RemovePanel(true);
}

void HeroController::EndTimersFor(TypeItems taken) {
    // Which timers a new item cuts short is decided by the table in PowerUpTimers; the item's own
    // SetAniAdd method calls this before it changes flags and models.
    for (TypeItems t : PowerUpTimers::EndedBy(taken)) RemoveProgress(t);
}

void HeroController::ResetItemUse() {
    GameObject* hero = Modules::mainCharacter.get();
    // Models are found by name, so these strings must match the ones used in AttachModel and
    // CallSkis; a new worn model has to be added to this list as well.
    for (const char* item : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        Modules::RemoveModelUseItem(hero, item);
    skisNow = nullptr;
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
}

// --- Fly effect ---------------------------------------------------------------------------------

void HeroController::CreateEffectItemFly(float speedMore) {
    // Assigned, not multiplied onto the present value, so flights taken one after another do not
    // pile up speed. With speedAddUseRocket at 2, a jetpack gives 2 and a trampoline 1.5.
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    PlayFlyParticles(true);
    SetFlightColliderWidth(2.0f);
}

void HeroController::RemoveEffectItemFly() {
    // 1 is the neutral factor. A stumble's slowdown lives in the same field, so it is lifted here
    // as well.
    Modules::speedAddMoreUse = 1.0f;
    PlayFlyParticles(false);
    SetFlightColliderWidth(1.0f);
}

void HeroController::PlayFlyParticles(bool play) {
    GameObject* lines = Modules::parSpeedFly.get();
    if (!lines) return;
    // The object must be active before its particle systems can play. On stopping it is left
    // active and just the systems are stopped.
    if (play) lines->SetActive(true);
    for (ParticleSystem* p : lines->GetComponentsInChildren<ParticleSystem>()) play ? p->Play() : p->Stop();
}

void HeroController::SetFlightColliderWidth(float factor) {
    if (!myCollider) return;
    Transform* t = myCollider->transform();
    Vector3 scale = t->localScale();
    // Scaled from the original width, not the present one: two calls with 2 still give double
    // width instead of four times, and a call with 1 restores it exactly.
    scale.x = originScaleX * factor;
    t->SetLocalScale(scale);
}

// --- Balloon ride -------------------------------------------------------------------------------

void HeroController::FlyBalloon() {
    // Keeps a bottom touch during the ride from counting as a landing; SetFallBalloon raises it
    // again.
    checkFalling = false;
    ResetCameraFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (Rigidbody* body = Body()) {
        // The climb is driven by setting the position in RunFlyBalloon. Gravity and forces would
        // work against it, so physics lets go of the body until SetFallBalloon calls
        // SetRigibodyNormal.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        body->SetInterpolation(RigidbodyInterpolation::None);
    }
    mesFlyBalloon = true;
    SetFogEffect(true);
    runTimeFlying = 0.0f;
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const Vector3 p = transform()->position();
    MoveTowardsPoint({p.x, balloonHeight, 0.0f}, speedFlying * Time::deltaTime);
    // Until the height is reached, each frame just climbs, levels the camera and returns, so the
    // ride time below starts counting at the top and a long climb does not shorten it.
    if (transform()->position().y < balloonHeight) {
        if (CameraController* camera = MainCamera()) {
            Vector3 angles = camera->transform()->eulerAngles();
            // The pitch is held at 0, so a long frame cannot tip the camera past level.
            angles.x = std::max(angles.x - kFlightPitchRate * Time::deltaTime, 0.0f);
            camera->transform()->SetEulerAngles(angles);
        }
        return;
    }
    // isFlying marks that the top was reached, so the new scene is requested once per ride and not
    // every frame.
    if (!isFlying) {
        if (TerrainController* terrain = Terrain()) terrain->SetNewScene(-1);
        isFlying = true;
    }
    if (PowerUpTimers::RideOver(runTimeFlying, timeFlying, Time::deltaTime)) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    // statusGame stays flyScene on the way down, so the next bottom touch goes through
    // LandOnGround to LandFromBalloon, which also ends the fog.
    checkFalling = true;
    isFlying = false;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    // Takes back the camera raise given when the balloon was picked up.
    if (CameraController* camera = MainCamera()) camera->ResetDeltaPoint();
}

}  // namespace kv
