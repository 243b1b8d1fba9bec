#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "run/HeroClipTable.h"
#include "run/HeroCommands.h"
#include "run/HeroContact.h"
#include "state/RunHooks.h"

namespace kv {

class Animation;
class BackendClient;
class BarrierInformation;
class CameraController;
class Collider;
class EnemyController;
class HighItemsController;
class ItemInformation;
class TerrainController;
class Rigidbody;
class Sprite;
struct ContactInfo;
enum class TypeFalling : int32_t;

// Coarse state of the hero, also read by the chaser.
enum class StatusHero : int32_t { idle, run, jump, down, left, right, fall, fallA, fallB, fallC };

const char* ToString(StatusHero status);

// The player's character. The hero of a run never travels forward: it changes lane along x,
// jumps and falls along y, and the track comes towards it. Display copies in the menu pages use
// the same class in menu mode, where only the menu clips play. Clip fields name clips of `aniHero`.
// Its rules live in units of their own: HeroContact (the side of a touch), HeroClipTable (which
// clip plays for what), PowerUpTimers (timers and holds) and TrackTuning (shared figures).
class HeroController final : public Component, public HeroCommands, public RunHeroHook {
    KV_COMPONENT(HeroController)
public:
    // Identity and menu props.
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000.0f;
    int noteHero = 0;
    std::shared_ptr<Sprite> iconSale;
    std::vector<Ref<GameObject>> listObjectHide;
    Ref<GameObject> modelIdelStun, modelIdelWin, modelIdelLose;

    // Animation.
    Ref<Animation> aniHero;
    std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet,
        aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    std::vector<std::string> aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower,
        aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet;
    std::vector<std::string> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    std::string aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
        aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis, aniLeftSkisMagnet,
        aniRightSkisMagnet;
    std::vector<std::string> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    std::string aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    std::string aniMoveUp, aniMoveDown, aniDriver;
    std::string aniIdleMenu, aniActionMenu, aniOhNoMenu;
    std::string aniSideLeft, aniSideRight;
    std::string aniCallSkis;

    // Animation speed and markers.
    float numSpeedAni = 3.0f;
    float numSpeedAct = 2.0f;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;

    // Geometry and tuning, world units and units per second before the multipliers.
    Ref<GameObject> pointCheckRay;
    Ref<GameObject> pointShowHero;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    Ref<GameObject> mySkis;
    Ref<GameObject> myCollider;
    float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;

    // Run-time state.
    StatusHero statusHero = StatusHero::run;
    int onlyShowMenu = 0;
    int addMoreMove = 0;  // pending swipe: 0 none, 1 left, 2 right, 3 up, 4 down
    bool isDown = false;
    bool mesStartMove = false;
    float speedMove = 1.0f;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    int sightCheckMove = 1;
    bool mesStartJump = false;
    float speedJump = 1.0f;
    bool doneJumpHero = true;
    bool checkFalling = false;
    float timeLerpJump = 100.0f;
    float maxHeightJump = 100.0f;
    float timeBeginJump = 0.0f;
    float timeFallJumper = 2.0f, countTimeFallJumper = 0.0f;
    float timeFallPower = 0.3f, countTimeFallPower = 0.0f;
    float timeFallNormal = 0.2f, countTimeFallNormal = 0.0f;
    bool hideMeshBonus = false, overBonusRoad = false;
    bool mesStartBack = false;
    float speedBack = 1.0f;
    bool doneBackHero = true;
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  // wall ride: 0 none, 1 wall at the left, 2 wall at the right
    Vector3 oldPointBefore{0.0f};
    int numberLaneOld = 0, numberLaneNew = 0;
    TypeCollider typeCollider = TypeCollider::top;
    ObjectId checkEnterExitCol;  // the object last stood on
    std::vector<Ref<Collider>> listCollCheck;
    std::string valueChallenge;
    int indexChallenge = -1;
    Ref<GameObject> itemCamera, skisHide, skisNow, myHotAirBalloon;
    float speedFlying = 1.0f;
    float timeFlying = 8.0f, runTimeFlying = 0.0f;  // seconds at the balloon's height
    bool isFlying = false, mesFlyBalloon = false;
    // Where the run's score is reported; without one the report fails and says so.
    std::shared_ptr<BackendClient> backendClient;

    // Lifecycle.
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const ContactInfo& contact) override;
    void OnCollisionExit(const ContactInfo& contact) override;
    void OnTriggerEnter(Collider* other) override;

    // Commands of the run page.
    void MoveLeft(bool checkMoreMove) override;
    void MoveRight(bool checkMoreMove) override;
    void MoveUp(bool checkMoreMove) override;
    void MoveDown(bool checkMoreMove) override;
    void UseSkis() override;
    float CallAniMenu(const std::string& aniClip, float speedAni, bool loopAni) override;
    void SetupShowMenu(int indexValue) override;
    void ReStart() override;
    void RemoveShadow() override;
    std::string IdHero() const override { return idHero; }
    std::string CodeBody() const override { return codeBody; }
    GameObject* MySkis() const override { return mySkis.get(); }
    void SetMySkis(GameObject* skis) override { mySkis = skis; }
    GameObject* PointShowHero() const override { return pointShowHero.get(); }
    std::vector<GameObject*> ListObjectHide() const override;
    std::string AniActionMenu() const override { return aniActionMenu; }
    std::string AniOhNoMenu() const override { return aniOhNoMenu; }

    // What a continue asks.
    void ResetItemUse() override;
    void SetStatusHero(int status) override { statusHero = static_cast<StatusHero>(status); }

    // Animation start: the marker, speed (capped unless maxSpeed is -1), time 0 and wrap mode.
    void CallAniNew(const std::string& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    // Height of the ground under the middle lane, for the resume point.
    float GetGroundNear() const;
    // The end of an online race: the run stops with the hero idle.
    void SetStopGame();
    Vector3 GetOldPoint() const { return oldPointBefore; }
    void ResetStatus();
    void HandleBackHero(float timeMore);

    // Named calls.
    void UpdateFarEnemy();
    void CheckCeintBlock();
    void RemoveGuide();

    // Motion pieces other behaviours start (collisions, power-ups, the bonus road).
    void JumpHero();
    void BackHero(float timeMore);
    void HandleOnTerrain();
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool ResetDown(bool addFore, bool checkDown);
    void SetReturnRunBasic(bool autoReturn);
    void AutoControlLast();
    void AddForceHero(float value);
    void RemoveForceHero();
    void SetRigibodyNormal();
    bool CheckNearGround(float heightCheck) const;
    void SetAniFalling();

    // Collisions, the Save Me offer and the bonus road (HeroControllerCollide.cpp).
    void ColliderWithBarrier(TypeFalling typeDie);
    void ColliderObjectSlowSpeed();
    void RebornSkis();
    void GetCollWhenBack();
    void SetBackObjectFollow();
    void ShowBoxSaveMe();
    void SendLeaderboardKillScore(int score);
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();
    void DestroyBalloon();

    // Power-ups and pickups (HeroControllerItems.cpp).
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void SetLaneFollowItem(float pointItems);
    void SetAniAddMagnet();
    void SetAniAddRocket();
    void SetAniAddJumper();
    void SetAniAddCable();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void RemoveSkisItem(bool setAni);
    void RemoveMagnetItem(bool setAni);
    void RemovePowerItem();
    void RemoveXPointItem();
    void RemoveJumperItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void SetAniRemoveSkis();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();
    void SetAniAfterFall();
    void RemoveProgress(TypeItems codeItem);
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void FlyBalloon();
    void SetFallBalloon();
    void UpdateXPoint();
    void AudoHideChallenge();

    // The scenario runner's "hero" section.
    nlohmann::json DumpHero() const;

    const MethodTable* Methods() const override;

private:
    // Per-frame steps.
    void ReturnRunBasic();
    void RunMoveHero();
    void RunJumpHero();
    void RunBackHero();
    void SetFallJumpHero();
    bool HoldAtTop();
    void SetDoneMoveLeftRight();
    void SetDoneBackHero();
    bool CheckLeftTrack();

    // Swipes.
    void MoveSide(bool moveLeft, bool checkMoreMove);
    void MoveHero(bool moveLeft);
    bool BlockedAtEdge(bool moveLeft) const;
    void PlaySideAnimation(bool moveLeft);
    void PlayJumpAnimation();
    void PlayDownAnimation();
    void ChooseJumpVariant();
    void PlaySeeSide();

    // Tutorial.
    void AdvanceGuide(int swipe);
    void ShowGuide(const std::string& text, float arrowAngle, bool showArrow);
    void FinishGuideStep();
    bool GuideRunning() const;

    // Contacts.
    TypeCollider ClassifyContact(const ContactInfo& contact, const BarrierInformation* barrier);
    void LandOnGround(GameObject* ground);
    void LandFromBalloon(GameObject* ground);
    void SideHit(TypeCollider side, const BarrierInformation* barrier);
    void StartWallRide(TypeCollider side);
    void HeadOnHit(const BarrierInformation* barrier);
    void PlayCrash(TypeFalling typeDie);
    bool TestBackBarriers();
    void ClearAroundForBoard();
    void RemoveBoardTimers();
    void PickUp(ItemInformation* item, GameObject* pickup);
    void TakeBalloon(ItemInformation* item, GameObject* pickup);
    void ShowGate(const ItemInformation* item, GameObject* gate);
    void ReturnGate();
    void RunBonusRoadTop();
    void DropOntoBonusRoad();
    void EnterBonusScene();
    void ShowHeroParts(bool shown);
    bool BackdropShown() const;

    // Power-ups.
    bool CanCallSkis() const;
    void CallSkis();
    void StartSkisAnimation();
    void AttachModel(GameObject* itemTemplate, const char* name);
    void HideSkisModel();
    // Ends the on-screen timers that a newly taken power-up does not stack with.
    void EndTimersFor(TypeItems taken);
    void StartFlight(TypeItems codeItem, float pointXItems);
    void TakeXPoint();
    void TakeScoreBooster(bool useBuy);
    void TakeMissionItem();
    void TakeChallengeItem();
    void TakeBonusBox();
    void EnterBonusRoad(float pointXItems);
    void RunFlyBalloon();
    void SetFlightColliderWidth(float factor);
    void PlayFlyParticles(bool play);
    void SetFogEffect(bool on);

    // Helpers.
    bool FlightActive() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    void StartRunAnimation();
    // Starts the clip of the move's marker (from HeroClipTable); nothing for the marker none.
    void Play(const HeroClipMove& move);
    void RemoveSpeedSlow();
    void SetColliderHalf(bool half);
    void ShowPanelCrack();
    void ResetCameraFollow();
    void MoveTowardsPoint(const Vector3& target, float maxStep);
    Rigidbody* Body() const;
    CameraController* MainCamera() const;
    GameObject* MainCameraObject() const;
    bool FlightTimerShown() const;
    Vector3 RayOrigin() const;
    EnemyController* Chaser() const;
    TerrainController* Terrain() const;
    HighItemsController* PoolOthers() const;

    mutable Ref<CameraController> camera_;
    std::vector<Collider*> overlap_;  // reused by the sphere queries
    // Where the gate shown by the camera belongs on its pooled track segment.
    Ref<Transform> gateParent_;
    Vector3 gateLocalPoint_{0.0f};
    Quaternion gateLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kv
