/*
 * Settles whether a pickup takes part in the current pass, dresses it and drives it per physics
 * step. CallStart tests the run's state, then a percentage draw, then hands over to ShowInPlace;
 * startNow is set at the end of that path, and without it FixedUpdate does nothing. Coin lines and
 * high items begin with their children hidden and are revealed later, when they come near the
 * hero. ResetItem clears startNow, so a reused pickup needs CallStart again before it spins or
 * reveals.
 */
#include "run/ItemInformation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "run/BarrierController.h"
#include "run/HighItemsController.h"
#include "run/MoveToMagnet.h"

namespace kv {

bool ItemInformation::AllowedNow() const {
    if (Modules::gameGuide == "YES") return false;
    if (!BarrierController::PhaseAllowsShow(transform()->position().z)) return false;
    // During a rocket or cable flight only pickups marked heightItem may show.
    if ((Modules::useRocket || Modules::useCable) && !heightItem) return false;
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return false;
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return false;
    return true;
}

void ItemInformation::CallStart() {
    if (!AllowedNow()) {
        gameObject()->SetActive(false);
        return;
    }
    // A draw at or above percentShow loses: with percentShow 30, a draw of 29 keeps the pickup and
    // 30 hides it. The substitute is offered on a lost draw only, not when AllowedNow refuses.
    if (Random::Range(0, 100) >= percentShow) {
        BarrierController::ShowObjectOther(objectOther.get());
        gameObject()->SetActive(false);
        return;
    }
    ShowInPlace();
}

void ItemInformation::ShowInPlace() {
    if (GroupedInLine()) {
        HideChildren();
        checkShowItems = true;
    } else if (typeItem == TypeItems::challenge) {
        // The count collected so far is the index of the next wanted entry: with two collected,
        // entry 2 is shown. Once all are collected the value is empty, no model is found and the
        // pickup hides.
        const size_t collected = Modules::listTextColect.size();
        indexText = static_cast<int>(collected);
        valueText = collected < Modules::listTextRequire.size() ? Modules::listTextRequire[collected] : "";
        if (!WearModel(ChallengeModel(valueText))) {
            gameObject()->SetActive(false);
            return;
        }
    } else if (typeItem == TypeItems::missions) {
        const auto kind = static_cast<size_t>(Modules::indexItemMissions);
        if (Modules::indexItemMissions < 0 || kind >= Modules::listMissions.size() ||
            !WearModel(Modules::listMissions[kind].model.get())) {
            gameObject()->SetActive(false);
            return;
        }
    }
    startNow = true;
}

GameObject* ItemInformation::ChallengeModel(const std::string& value) {
    if (value.empty()) return nullptr;
    for (const ListChallengeClass& entry : Modules::listChallenge)
        if (entry.value == value) return entry.model.get();
    return nullptr;
}

// The pickup shows a copy of the wanted model; a copy of the same model is kept rather than made again.
bool ItemInformation::WearModel(GameObject* model) {
    if (!model) return false;
    // Names stand for identity: the copy takes its template's name below, so a later pass can
    // recognise it.
    if (meshShow && meshShow->name() == model->name()) return true;
    if (meshShow) {
        meshShow->SetActive(false);
        Destroy(meshShow.get());
    }
    GameObject* copy = Instantiate(model, transform());
    copy->SetName(model->name());
    copy->transform()->SetLocalPosition(Vector3(0.0f));
    copy->SetActive(true);
    meshShow = copy;
    return true;
}

void ItemInformation::HideChildren() {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(false);
}

void ItemInformation::ResetItem() {
    startNow = false;
    // The identity rotation, w first, so the next pass starts its spin from zero.
    if (meshShow) meshShow->transform()->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void ItemInformation::ClearForReborn() {
    if (typeItem == TypeItems::nextGate || typeItem == TypeItems::startTunner || typeItem == TypeItems::endTunner)
        return;
    ResetItem();
    gameObject()->SetActive(false);
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (meshShow && meshShow->activeSelf())
        meshShow->transform()->Rotate({0.0f, speedRotate * Time::deltaTime, 0.0f}, Space::World);
    if (Modules::statusGame == StatusGame::play && transform()->position().z <= -Modules::rangeHireBack) {
        gameObject()->SetActive(false);
        return;
    }
    if (GroupedInLine()) RevealWhenNear();
}

// True while the coins must stay hidden. High items wait for a flight or the jumper, the others
// wait for a flight to end, and a coin already being pulled is left alone.
bool ItemInformation::RevealWaits() const {
    if (!checkShowItems || GetComponent<MoveToMagnet>()) return true;
    const bool flying = Modules::useRocket || Modules::useCable;
    if (heightItem) return !(flying || Modules::useJumper);
    return flying;
}

void ItemInformation::RevealWhenNear() {
    if (RevealWaits()) return;
    const float z = transform()->position().z;
    const float heroZ = Modules::mainCharacter ? Modules::mainCharacter->transform()->position().z : 0.0f;
    // The reveal window lies ahead of the hero. With heroZ 0 and rangeShowCoin 40, z 41 still
    // waits, 40 reveals and 0 is too late.
    if (z > Modules::rangeShowCoin || z <= heroZ) return;
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play && Modules::poolOthers)
        if (auto* effects = Modules::poolOthers->GetComponent<HighItemsController>()) effects->PlayEffectCoin(gameObject());
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(true);
    // Cleared so that the effect and the reveal happen once per pass.
    checkShowItems = false;
}

}  // namespace kv
