#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "run/ChaserCommands.h"
#include "run/HeroController.h"
#include "state/RunHooks.h"

namespace kv {

class Animation;

// The police chaser. It replays the hero's recorded path a few physics steps late, right behind
// the hero (near) or out of sight (far), as `Modules::distanceEnemy` says; the hero decides that
// distance, the chaser only follows and animates. Clip fields name clips of `aniEnemy`; the
// visible model is the object's direct children.
class EnemyController final : public Component, public ChaserCommands, public ChaserHook {
    KV_COMPONENT(EnemyController)
public:
    Ref<Animation> aniEnemy;
    std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    Vector3 detalPoint{0.0f};
    int timeDelayFollow = 10;  // physics steps
    bool playAudio = true;
    std::vector<Vector3> stepHero;
    std::vector<StatusHero> aniHero;
    int speedMoveNearFar = 15;
    float pointZNear = -3.0f;
    float pointZFar = -20.0f;
    float pointX = 0.0f;
    // Where the chaser stops after a crash, from the fallen hero: level with him, to his side
    // towards the track's middle, so that the camera behind them sees both whole.
    float crashSideX = 1.8f;
    float crashBehindZ = 0.0f;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    Ref<HeroController> myHero;
    Vector3 pointNewEnemy{0.0f};
    float speedMove = 0.0f;
    float pointFinalMove = 0.0f;
    int sightCheckMove = 1;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void ReStart(bool firstStart) override;
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    void CallAniMenu(const std::string& aniClip, float speedAni) override;
    void CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);

    float PointX() const override { return pointX; }
    float PointZNear() const override { return pointZNear; }
    std::string AniIdleStart() const override { return aniIdleStart; }
    std::string AniRun() const override { return aniRun; }

private:
    static bool Following();
    void RecordHeroStep();
    void PlayEndOfRun();
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();
    void FollowRecordedPoint();
    void PlayAnimation();
    void ReturnRunBasic();
    void PlayClipFor(StatusHero status);
    void SetMeshShown(bool shown);
    void ComeUpToCrash();

    float crashOffsetX_ = 0.0f;    // sideways from the hero's lane while standing by a crash
    bool approachingCrash_ = false;
};

}  // namespace kv
