/*
 * Lays a line of coins, with items in the lanes beside it, high above the track while the jumper,
 * rocket or cable is in use. Each fixed step looks at the last coin placed: if it is hidden a new
 * line starts, and if it has come near enough the next coin follows. The count of coins in the
 * line decides when items appear and when the line changes lane. Objects come from pools, where a
 * hidden one is free; shown ones are attached to the last queued track segment, and all return to
 * this object when the flight ends. The pick-up effects are drawn from pools in a similar way.
 */
#include "run/HighItemsController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "run/ItemInformation.h"
#include "run/PlayParticle.h"
#include "run/TerrainController.h"
#include "run/TrackTuning.h"
#include "state/Modules.h"

namespace kv {

namespace {
using TrackTuning::kLaneWidth;
}  // namespace

bool HighItemsController::Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
        // The lock makes the reset run once after a flight, not on every step; the next flight
        // opens it again.
        if (!lockAllItem) ResetAllItems();
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    // The empty list is ruled out first, because the upper bound would then be -1, below the lower
    // one, which clamp does not allow.
    oldIndexCoins = std::clamp(oldIndexCoins, 0, static_cast<int>(listCoins.size()) - 1);
    GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].get();
    if (!last) return;
    if (!last->activeInHierarchy()) StartLine(last);
    else ContinueLine(last);
}

int HighItemsController::ShownCount() const {
    int shown = 0;
    for (const auto* pool : {&listCoins, &listItems})
        shown += static_cast<int>(std::count_if(pool->begin(), pool->end(), Shown));
    return shown;
}

const MethodTable* HighItemsController::Methods() const {
    static const MethodTable t = MethodTable::Of<HighItemsController>().Add("ResetAllItems", &HighItemsController::ResetAllItems);
    return &t;
}

void HighItemsController::ResetAllItems() {
    for (auto* pool : {&listCoins, &listItems})
        for (const Ref<GameObject>& object : *pool) {
            if (!object) continue;
            object->SetActive(false);
            // Taking the objects off their segments returns them to the pool's owner, so they no
            // longer depend on what happens to the track.
            object->transform()->SetParent(transform(), true);
        }
    lockAllItem = true;
}

int HighItemsController::DrawLineLength() const {
    // The upper bound is excluded: a range of 5 to 10 gives lengths from 5 to 9.
    return Random::Range(Mathf::RoundToInt(rangeChange.x), Mathf::RoundToInt(rangeChange.y));
}

void HighItemsController::PlaceOnTrack(GameObject* object, float x) {
    object->transform()->SetParent(transform(), false);
    object->transform()->SetPosition({x, heighItems, farMaxItems});
    object->SetActive(true);
    if (auto* item = object->GetComponent<ItemInformation>()) item->CallStart();
    // The object is placed first and then attached with its world position kept, so it travels
    // with the segment. Without a segment it stays under this object.
    if (GameObject* segment = TerrainController::LastQueuedSegment()) object->transform()->SetParent(segment->transform(), true);
}

void HighItemsController::StartLine(GameObject* coin) {
    PlaceOnTrack(coin, static_cast<float>(indexLane) * kLaneWidth);
    runCoinLane = 1;
    totalCoinLane = DrawLineLength();
}

void HighItemsController::ContinueLine(GameObject* last) {
    // With farMaxItems at 100 and a distance of 5, the next coin waits until the last one has come
    // to z = 95 or nearer.
    if (last->transform()->position().z > farMaxItems - distance) return;
    PlaceNextCoin();
}

void HighItemsController::PlaceNextCoin() {
    auto free = std::find_if(listCoins.begin(), listCoins.end(), [](const Ref<GameObject>& c) { return c && !Shown(c); });
    if (free == listCoins.end()) return;
    const int side = indexLane != 0 ? indexLane : oldLane;
    // The first coin after a lane change lies halfway between the lanes: from 0 to 1 it is at half
    // a lane width, from -1 to 0 at minus half. Then oldLane catches up and the rest lie in the
    // new lane.
    const float x = oldLane == indexLane ? static_cast<float>(indexLane) * kLaneWidth : 0.5f * kLaneWidth * static_cast<float>(side);
    oldLane = indexLane;
    PlaceOnTrack(free->get(), x);
    oldIndexCoins = static_cast<int>(free - listCoins.begin());
    runCoinLane += 1;
    // Items come at half the shortest line length, at coin 5 for a minimum of 10. The jumper
    // brings them without the draw.
    if (runCoinLane == Mathf::RoundToInt(0.5f * rangeChange.x) && (Random::Range(0, 100) < percentItems || Modules::useJumper))
        PlaceItemsBeside();
    if (runCoinLane >= totalCoinLane) ChangeLane();
}

// The lanes returned never include the coins' own, and never outnumber the candidates. A pair with
// only one candidate gives no items at all.
std::vector<int> HighItemsController::LanesForItems(bool trampoline, size_t candidates) const {
    const bool two = trampoline || Random::Range(0, 2) == 0;
    if (two) {
        if (candidates < 2) return {};
        if (indexLane == -1) return {0, 1};
        if (indexLane == 1) return {0, -1};
        return {-1, 1};
    }
    if (candidates < 1) return {};
    if (indexLane != 0) return {0};
    return {Random::Range(0, 2) == 0 ? -1 : 1};
}

void HighItemsController::PlaceItemsBeside() {
    const bool trampoline = Modules::useJumper;
    candidates_.clear();
    for (const Ref<GameObject>& object : listItems) {
        if (!object || Shown(object)) continue;
        const auto* item = object->GetComponent<ItemInformation>();
        const bool flying = item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
        if (flying && !trampoline) continue;
        candidates_.push_back(object.get());
    }
    for (int lane : LanesForItems(trampoline, candidates_.size())) {
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates_.size())));
        PlaceOnTrack(candidates_[pick], static_cast<float>(lane) * kLaneWidth);
        // A placed object leaves the list, so the second lane cannot draw it again.
        candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void HighItemsController::ChangeLane() {
    oldLane = indexLane;
    // A side lane leads back to the middle, so the line never crosses two lanes at once.
    indexLane = indexLane == 0 ? (Random::Range(0, 2) == 0 ? -1 : 1) : 0;
    totalCoinLane = DrawLineLength();
    runCoinLane = 1;
}

GameObject* HighItemsController::FreeEffect(const std::vector<Ref<GameObject>>& pool) {
    for (const Ref<GameObject>& effect : pool) {
        if (!effect) continue;
        // An effect left on a recycled segment never finishes playing; it is free again.
        const auto* pooled = effect->GetComponent<PlayParticle>();
        if (!effect->activeInHierarchy() || !pooled || !pooled->IsPlay()) return effect.get();
    }
    // With every effect busy the callers skip the burst; none is cut short or created.
    return nullptr;
}

// The pick-up bursts are pooled effects: each plays its sound with its particles.
void HighItemsController::PlayAt(GameObject* effect, const Vector3& point, bool isCoins) {
    effect->transform()->SetPosition(point);
    effect->SetActive(true);
    if (auto* pooled = effect->GetComponent<PlayParticle>()) pooled->Play(isCoins);
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
    GameObject* effect = FreeEffect(listParCoins);
    if (!effect || !parent) return;
    // The effect hangs on the given object at its origin, so it moves along with it.
    effect->transform()->SetParent(parent->transform(), false);
    effect->transform()->SetLocalPosition(Vector3(0.0f));
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
}

void HighItemsController::PlayEffectEatCoins(const Vector3& point) {
    if (GameObject* effect = FreeEffect(listParEatCoins)) PlayAt(effect, point, true);
}

void HighItemsController::PlayEffectEatItems(const Vector3& point) {
    if (GameObject* effect = FreeEffect(listParEatItems)) PlayAt(effect, point, false);
}

}  // namespace kv
