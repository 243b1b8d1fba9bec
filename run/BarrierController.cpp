/*
 * Decides whether a barrier shows when CallStart runs, then moves it and rolls for its horn on
 * physics steps. A refused phase, the tutorial or a flight over a short barrier hides it with
 * nothing in its place, while a lost percentage roll hands over to objectOther, which makes its
 * own decision. startNow links the parts: CallStart sets it, FixedUpdate acts only with it, and
 * ClearLandingWindow takes away barriers that carry it. Distances are measured along z, with the
 * hero's end of the track taken as 0.
 */
#include "run/BarrierController.h"
#include "run/TerrainController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace kv {

namespace {
constexpr float kShortBarrier = 3.0f;  // flying heroes pass over barriers this short
constexpr float kHornHeight = 7.0f;
constexpr float kHornSide = 5.0f;
}  // namespace

bool BarrierController::PhaseAllowsShow(float nearZ) {
    switch (Modules::statusGame) {
        case StatusGame::play: return true;
        case StatusGame::bonusEffect:
            if (Modules::useBonus) return true;
            return nearZ > Modules::rangeTakeOff;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene: return nearZ > Modules::rangeTakeOff;
        default: return false;
    }
}

// The object is activated before its own CallStart, which may hide it again. Barriers can
// therefore chain from one substitute to the next. A plain group has its direct children switched
// on, and only pickups among them decide for themselves.
void BarrierController::ShowObjectOther(GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (Transform* child : other->transform()->children()) {
            child->gameObject()->SetActive(true);
            if (auto* childItem = child->gameObject()->GetComponent<ItemInformation>()) childItem->CallStart();
        }
    }
}

int BarrierController::ClearLandingWindow() {
    const std::vector<Ref<GameObject>>* segments = TerrainController::ShownSegments();
    if (!segments) return 0;
    const float stream = TerrainController::StreamSpeedPerSecond();
    // Physics steps per second, needed because speedMove is a distance per step while the stream
    // speed is per second. A zero step length gives 0 rather than a division by zero.
    const float steps = Time::fixedDeltaTime > 0.0f ? 1.0f / Time::fixedDeltaTime : 0.0f;
    int hidden = 0;
    for (const Ref<GameObject>& segment : *segments) {
        if (!segment || !segment->activeInHierarchy()) continue;
        for (BarrierController* barrier : segment->GetComponentsInChildren<BarrierController>()) {
            if (!barrier->startNow) continue;
            const float z = barrier->transform()->position().z;
            const float half = 0.5f * barrier->lengthBarrier;
            // Oncoming vehicles close in faster than the track.
            const float own = barrier->speedMove < 0.0f ? -barrier->speedMove * Modules::speedGame * steps : 0.0f;
            const float reach = (stream + own) * kLandingClearSeconds;
            // Skips barriers wholly behind 0 and those whose near end stays out of reach. At a
            // closing speed of 30 the reach is 60, so a barrier of length 10 at z 64 (near end 59)
            // goes and one at z 66 stays.
            if (z + half <= 0.0f || z - half > reach) continue;
            barrier->startNow = false;
            barrier->gameObject()->SetActive(false);
            ++hidden;
        }
    }
    return hidden;
}

void BarrierController::CallStart() {
    const float nearZ = transform()->position().z - 0.5f * lengthBarrier;
    const bool flying = Modules::useRocket || Modules::useCable;
    if (Modules::gameGuide == "YES" || !PhaseAllowsShow(nearZ) || (flying && lengthBarrier <= kShortBarrier)) {
        gameObject()->SetActive(false);
        return;
    }
    const RunDifficulty* difficulty = TerrainController::CurrentDifficulty();
    const int percent = difficulty ? difficulty->ShowPercent(percentShow, lengthBarrier, speedMove < 0.0f) : percentShow;
    // With 30 percent, a draw of 29 shows the barrier and 30 does not. This branch does not
    // activate the object, so it must already be active.
    if (Random::Range(0, 100) < percent) {
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ShowObjectOther(objectOther.get());
    gameObject()->SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    const float nearZ = transform()->position().z - 0.5f * lengthBarrier;
    if (nearZ <= Modules::rangeRunObj) transform()->Translate({0.0f, 0.0f, speedMove * Modules::speedGame}, Space::World);
    // Hides once the far end lies rangeHireBack plus farMoreHide behind 0, since the far end is
    // nearZ plus the length.
    if (nearZ <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (!statusPlay && transform()->position().z <= distancePlay) ConsiderHorn();
}

void BarrierController::ConsiderHorn() {
    // Set before any test, so each showing gets one horn decision even when the hero is too far
    // aside or the roll fails.
    statusPlay = true;
    if (!Modules::mainCharacter) return;
    const Vector3 hero = Modules::mainCharacter->transform()->position();
    const Vector3 me = transform()->position();
    if (std::fabs(hero.y - me.y) >= kHornHeight || std::fabs(hero.x - me.x) >= kHornSide) return;
    if (Random::Range(0, 100) >= percentPlay) return;
    Modules::PlayAudioClipFree(audioHorn, false);
    if (listLights) listLights->SetActive(true);
}

}  // namespace kv
