/*
 * Remembers which barriers, pickups and other objects a track segment carries and where they
 * stood, then puts them back each time the segment is placed. GetStart fills two object lists and
 * two position lists matched by index, and it must run before Restart. Restart either resets
 * everything at once or arms a cursor that Update advances over the following frames.
 */
#include "run/TerrainInformation.h"

#include "platform/core/GameObject.h"
#include "run/BarrierController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace kv {

namespace {
constexpr int kLowestEffects = 2;

std::vector<Vector3> LocalPositions(const std::vector<Ref<GameObject>>& objects) {
    std::vector<Vector3> points;
    points.reserve(objects.size());
    // A null entry still gets a zero point, so positions keep the same indices as their objects.
    for (const Ref<GameObject>& o : objects) points.push_back(o ? o->transform()->localPosition() : Vector3(0.0f));
    return points;
}
}  // namespace

void TerrainInformation::AppendChildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>* out) {
    if (!parent) return;
    for (Transform* child : parent->transform()->children()) out->push_back(child->gameObject());
}

void TerrainInformation::AppendGrandchildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>* out) {
    if (!parent) return;
    for (Transform* child : parent->transform()->children())
        for (Transform* grandchild : child->children()) out->push_back(grandchild->gameObject());
}

void TerrainInformation::CaptureListedChilds() {
    for (const Ref<GameObject>& object : listObjectChilds) {
        if (!object) continue;
        // An object that is itself a barrier or item is captured whole; otherwise it counts as a
        // holder and its direct children are captured.
        if (object->GetComponent<BarrierController>() || object->GetComponent<ItemInformation>())
            listDisplays.push_back(object);
        else
            AppendChildren(object, &listDisplays);
    }
}

// Appends without clearing, so a second call would duplicate entries. Positions are read last,
// once both lists are complete.
void TerrainInformation::GetStart() {
    AppendChildren(containDisplays, &listDisplays);
    AppendChildren(containInsteads, &listInsteads);
    AppendGrandchildren(coinDisplays, &listDisplays);
    AppendGrandchildren(coinInsteads, &listInsteads);
    CaptureListedChilds();
    listOriginPointDisplays = LocalPositions(listDisplays);
    listOriginPointInsteads = LocalPositions(listInsteads);
}

void TerrainInformation::ResetInstead(size_t index) {
    GameObject* object = listInsteads[index].get();
    if (!object) return;
    object->transform()->SetLocalPosition(listOriginPointInsteads[index]);
    object->SetActive(false);
}

void TerrainInformation::ResetDisplay(size_t index) {
    GameObject* object = listDisplays[index].get();
    if (!object) return;
    object->transform()->SetLocalPosition(listOriginPointDisplays[index]);
    object->SetActive(true);
    if (auto* barrier = object->GetComponent<BarrierController>()) barrier->CallStart();
    else if (auto* item = object->GetComponent<ItemInformation>()) item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != kLowestEffects);
    if (handleSafe) {
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // Drops a spread reset still in progress, since the loops below cover all objects now.
    startReset = false;
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
}

// One object of the spread reset; false once the whole reset is done.
bool TerrainInformation::SpreadResetStep() {
    const size_t index = static_cast<size_t>(runReset);
    if (typeReset == 0) {
        if (index < listInsteads.size()) {
            ResetInstead(index);
            ++runReset;
        } else {
            typeReset = 1;
            runReset = 0;
        }
        return true;
    }
    // Shown objects follow the hidden ones, and the switch between lists uses a step of its own.
    // With 4 insteads, 12 displays and 10 steps per frame, the first frame resets 4, switches and
    // resets 5 displays; the second resets the other 7 and finishes.
    if (index < listDisplays.size()) {
        ResetDisplay(index);
        ++runReset;
        return true;
    }
    startReset = false;
    runReset = 0;
    typeReset = 0;
    return false;
}

void TerrainInformation::Update() {
    for (int step = 0; startReset && step < handelPerTime; ++step)
        if (!SpreadResetStep()) break;
}

}  // namespace kv
