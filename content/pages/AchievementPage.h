#pragma once

namespace kv {

class GameObject;
class PageMainGame;
class Transform;

// The score page's root "ContainAchievement", hidden: score card with the double-coins offer,
// the four board tabs over their lists, the player's own row and the play, home and shop
// buttons; its controller (PageAchievement with its ScoreClient) is on the child "MainCamera".
GameObject* BuildPageAchievement(Transform* parent, PageMainGame* mainPage);

}  // namespace kv
