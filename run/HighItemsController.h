#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class ItemInformation;

// Lines of coins and power-ups in the air while the hero flies, and the pick-up effect pools.
// Everything here comes from fixed pools made with the scene.
class HighItemsController final : public Component {
    KV_COMPONENT(HighItemsController)
public:
    float heighItems = 27.0f;
    float farMaxItems = 50.0f;
    Vector2 rangeChange{15.0f, 30.0f};
    int percentItems = 5;
    std::vector<Ref<GameObject>> listCoins;
    std::vector<Ref<GameObject>> listItems;
    std::vector<Ref<GameObject>> listParCoins;
    std::vector<Ref<GameObject>> listParEatCoins;
    std::vector<Ref<GameObject>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5.0f;

    void FixedUpdate() override;
    void ResetAllItems();
    void PlayEffectCoin(GameObject* parent);
    void PlayEffectEatCoins(const Vector3& point);
    void PlayEffectEatItems(const Vector3& point);
    // Air coins and items placed now (shown on the track).
    int ShownCount() const;

    const MethodTable* Methods() const override;

private:
    static bool Shown(const Ref<GameObject>& object);
    void StartLine(GameObject* coin);
    void ContinueLine(GameObject* last);
    void PlaceNextCoin();
    void PlaceItemsBeside();
    void ChangeLane();
    int DrawLineLength() const;
    std::vector<int> LanesForItems(bool trampoline, size_t candidates) const;
    void PlaceOnTrack(GameObject* object, float x);
    static GameObject* FreeEffect(const std::vector<Ref<GameObject>>& pool);
    static void PlayAt(GameObject* effect, const Vector3& point, bool isCoins);

    std::vector<GameObject*> candidates_;
};

}  // namespace kv
