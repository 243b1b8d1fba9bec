#pragma once

namespace kv {

class GameObject;
class Transform;

// The particle effects of pickups and power-ups, built stopped (they play when asked).
class ItemEffects {
public:
    // A golden sparkle where a coin is taken (HighItemsController::listParEatCoins).
    static GameObject* BuildEatCoin(Transform* parent);
    // A bright ring of stars where a power-up is taken (listParEatItems).
    static GameObject* BuildEatItem(Transform* parent);
    // Speed lines streaming past the hero during flights (Modules::parSpeedFly).
    static GameObject* BuildSpeedLines(Transform* parent);
    // The burst when the hoverboard takes a crash (Modules::parSkisCollider).
    static GameObject* BuildBoardCrash(Transform* parent);
    // Dust and stars thrown up where the hero crashes (CrashFlash::burst).
    static GameObject* BuildCrashBurst(Transform* parent);
    // Sparks at both edges of a board for wall rides: adds PlaySparksSkis to `board`.
    static void AddBoardSparks(GameObject* board);
};

}  // namespace kv
