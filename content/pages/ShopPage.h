#pragma once

namespace kv {

class GameObject;
class PageMainGame;
class Transform;

// The shop's root "ContainShopItem", hidden: coin, key and best-score counters, the tabs
// "TabBuyItem" and "TabUpgrades" over the single-use rows (buy buttons "BuyItem2".."BuyItem5") and
// the upgrade rows ("Upgrade0".."Upgrade5"), and the home, play and rank buttons. Its controller
// (PageShopItems) is on the child "MainCamera".
GameObject* BuildPageShopItems(Transform* parent, PageMainGame* mainPage);

}  // namespace kv
