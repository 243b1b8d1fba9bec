#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Text;

// The mystery box page, on the box root's child "MainCamera": a tap bursts the box and shows one
// random reward, booked at once; the next tap opens the next box or leaves for the page the box
// was opened for.
class PageOpenMysteryBox final : public Component {
    KV_COMPONENT(PageOpenMysteryBox)
public:
    enum Kind { kCoins = 0, kKeys = 1, kHoverboards = 2, kHeadStarts = 3, kScoreBoosters = 4 };

    std::vector<Ref<GameObject>> listItemBonus;  // reward displays by kind
    Ref<GameObject> containItemBonus;
    Ref<GameObject> mysteryBox, effectAura, effectExplosion;
    Ref<GameObject> mysteryBoxUse, effectAuraUse, itemBonus;
    Ref<Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;

    void Update() override;

    void CallStart();
    void TapScene();
    void AllowClickTap();
    void CreateItemBonus();

    // The reward kind of a roll r in 0..99.
    static Kind KindForRoll(int r);
    // A coin reward: at least 100, to the nearest hundred (halves to even).
    static int CoinAmount(int amount);
    // Adds a reward to the player's totals (capped where the kind has a cap) and saves it together
    // with the coin total; returns the amount shown.
    static int Book(Kind kind, int amount);

    const MethodTable* Methods() const override;

private:
    void OpenBox();
    void Leave();
    void ShowReward(Kind kind, int amount, int indexInfo);
    static void PlaceBelow(GameObject* object, GameObject* above);
    static void Replace(Ref<GameObject>& current, const Ref<GameObject>& prefab, GameObject* parent);
};

}  // namespace kv
