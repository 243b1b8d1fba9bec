#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class PageMainGame;
class Text;

// The shop page, on the shop root's child "MainCamera": two tabs (single-use items, upgrades),
// the coin and key totals, the best score, and the play, home and rank buttons.
class PageShopItems final : public Component {
    KV_COMPONENT(PageShopItems)
public:
    Ref<Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyItem, panelUpgrades;
    bool _isTournament = false;
    Ref<GameObject> tournamentStart;
    Ref<PageMainGame> pageMainGame;

    // Labels set from the text tables. Tab titles come twice: on the tab and over its panel.
    Ref<Text> textTabBuyItemA, textTabBuyItemB, textTabUpgradesA, textTabUpgradesB, textSingleUse, textPlay;
    std::vector<Ref<Text>> textButtonBuy;
    // Single-use rows by code 2..5 (index code - 2), upgrade rows by code 0..5.
    std::vector<Ref<Text>> textNameSingle, textDetailSingle, textNameUpgrade, textDetailUpgrade;
    // The count lines of the single-use rows.
    std::vector<Ref<GameObject>> listSingleItems;

    void Update() override;

    void CallStart();
    void UpdateCoins();
    void UpdateKeys();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ChangeAllLanguage();

    const MethodTable* Methods() const override;

private:
    void GoPlay();
    void ShowTab(bool items);
    void LeaveToMainGame();
};

}  // namespace kv
