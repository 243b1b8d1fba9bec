#include "run/EnemyController.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/Modules.h"

namespace kv {

namespace {

constexpr int kFar = 2;
constexpr float kFollowRate = 20.0f;  // share of the gap closed per second, capped at all of it

}  // namespace

void EnemyController::Start() {
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f);
    // The recordings never hold more than the delay; reserving keeps the steps free of allocation.
    stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 1)));
    aniHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 1)));
}

// Menu, start line and pause keep the chaser where the page put it, as does a stopped clock.
bool EnemyController::Following() {
    if (Time::timeScale == 0.0f) return false;
    const StatusGame s = Modules::statusGame;
    return s != StatusGame::menu && s != StatusGame::start && s != StatusGame::pause;
}

// ---- restart and placing ------------------------------------------------------------------------

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    crashOffsetX_ = 0.0f;
    approachingCrash_ = false;
    stepHero.clear();
    aniHero.clear();
    SetNearFarPoint(true);
    GameObject* hero = Modules::mainCharacter.get();
    myHero = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (hero) detalPoint = hero->transform()->position() - transform()->position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vector3 current = transform()->position();
    GameObject* hero = Modules::mainCharacter.get();
    const float y = hero ? hero->transform()->position().y : current.y;
    const float z = Modules::distanceEnemy < kFar ? pointZNear : pointZFar;
    pointNewEnemy = {newPointX ? pointX : current.x, y, z};
    transform()->SetPosition(pointNewEnemy);
    if (Modules::distanceEnemy > 1) HideMesh();
    else ShowMesh();
}

void EnemyController::ShowMesh() {
    if (Modules::useBonus) return;
    SetMeshShown(true);
}

void EnemyController::HideMesh() { SetMeshShown(false); }

void EnemyController::SetMeshShown(bool shown) {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(shown);
}

// ---- clips --------------------------------------------------------------------------------------

void EnemyController::CallAniMenu(const std::string& aniClip, float speedAni) {
    AnimationState* state = aniEnemy ? aniEnemy->GetState(aniClip) : nullptr;
    if (!state) return;
    state->SetSpeed(speedAni);
    state->SetWrapMode(WrapMode::Once);
    state->SetTime(0.0f);
    aniEnemy->Play(aniClip);
}

void EnemyController::CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    AnimationState* state = aniEnemy ? aniEnemy->GetState(aniClip) : nullptr;
    if (!state) return;
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != -1.0f) speed = std::min(speed, maxSpeed);
    state->SetSpeed(speed);
    state->SetWrapMode(loopAni ? WrapMode::Loop : WrapMode::Once);
    state->SetTime(0.0f);
    aniEnemy->Play(aniClip);
}

// ---- the recorded path (physics steps) ----------------------------------------------------------

void EnemyController::FixedUpdate() {
    if (!Following() || !myHero) return;
    RecordHeroStep();
}

void EnemyController::RecordHeroStep() {
    stepHero.push_back(myHero->transform()->position());
    aniHero.push_back(myHero->statusHero);
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    const Vector3 oldest = stepHero.front();
    // After a crash the hero is thrown about; the chaser keeps to the lane it was in.
    const float x = Modules::statusGame == StatusGame::over ? myHero->oldPointBefore.x : oldest.x;
    pointNewEnemy.x = x - detalPoint.x;
    pointNewEnemy.y = oldest.y - detalPoint.y;
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

// ---- per frame ----------------------------------------------------------------------------------

void EnemyController::Update() {
    if (!Following()) return;
    const StatusGame s = Modules::statusGame;
    if ((s == StatusGame::over || s == StatusGame::stop) && !overGame) PlayEndOfRun();
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) MoveNearFarFollow();
    if (mesMoveNearFar) RunMoveNearFarFollow();
    FollowRecordedPoint();
    if (s == StatusGame::play) PlayAnimation();
    if (s != StatusGame::over) ReturnRunBasic();
}

// Caught heroes get the arrest, crashed ones a chaser standing over them; until the hero's state
// says which, the choice waits.
void EnemyController::PlayEndOfRun() {
    if (!myHero) return;
    const StatusHero h = myHero->statusHero;
    const std::string* clip = h == StatusHero::fallC                             ? &aniAttack
                              : h == StatusHero::fallB || h == StatusHero::fallA ? &aniStan
                                                                                 : nullptr;
    if (!clip) return;
    CallAniMenu(*clip, numEditSpeed);
    overGame = true;
    if (Modules::statusGame == StatusGame::over) ComeUpToCrash();
}

// Caught or crashed, the hero lies on the track and the chaser runs up to stand beside him: seen
// from behind, right behind the hero it would hide him.
void EnemyController::ComeUpToCrash() {
    if (Modules::useBonus) return;
    const float laneX = myHero->oldPointBefore.x;
    // From the middle lane it keeps to the left, clear of the item buttons in the bottom right.
    crashOffsetX_ = (laneX > -0.5f ? -1.0f : 1.0f) * crashSideX;
    pointFinalMove = myHero->transform()->position().z + crashBehindZ;
    const float z = transform()->position().z;
    sightCheckMove = pointFinalMove >= z ? 1 : -1;
    speedMove = std::max(Modules::speedGame, 1.0f) * static_cast<float>(speedMoveNearFar);
    oldDistanceEnemy = Modules::distanceEnemy;
    mesMoveNearFar = true;
    approachingCrash_ = true;
    ShowMesh();
}

void EnemyController::MoveNearFarFollow() {
    oldDistanceEnemy = Modules::distanceEnemy;
    speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
    mesMoveNearFar = true;
    if (Modules::distanceEnemy == kFar) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
        return;
    }
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
}

void EnemyController::RunMoveNearFarFollow() {
    Vector3 p = transform()->position();
    p.z = Mathf::MoveTowards(p.z, pointFinalMove, speedMove * Time::deltaTime);
    transform()->SetPosition(p);
    if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) > 0.0f) return;
    mesMoveNearFar = false;
    if (sightCheckMove < 0 && !approachingCrash_) HideMesh();
}

void EnemyController::FollowRecordedPoint() {
    Vector3 p = transform()->position();
    const float t = std::min(1.0f, kFollowRate * Time::deltaTime);
    const float x = pointNewEnemy.x + (Modules::statusGame == StatusGame::over ? crashOffsetX_ : 0.0f);
    p.x += (x - p.x) * t;
    p.y += (pointNewEnemy.y - p.y) * t;
    transform()->SetPosition(p);
}

void EnemyController::PlayAnimation() {
    if (mesRunAniNow == mesRunAniOld) return;
    PlayClipFor(mesRunAniNow);
    mesRunAniOld = mesRunAniNow;
}

// A clip that ran out is started again, so the chaser never freezes; a fall holds its last pose.
void EnemyController::ReturnRunBasic() {
    if (!aniEnemy || aniEnemy->isPlaying() || mesRunAniNow == StatusHero::fall) return;
    PlayClipFor(mesRunAniNow);
}

void EnemyController::PlayClipFor(StatusHero status) {
    switch (status) {
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f); break;
        case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f); break;
        default: break;
    }
}

}  // namespace kv
