#pragma once

namespace kv {

class GameObject;
class PageMainGame;
class Transform;

// The hero construction page's root "ContainHeroConstruct", hidden: key, coin and best-score
// counters, the tabs "TabHero" and "TabSkis" over their panels (preview stage, description, the
// buy-or-choose button "ButtonCoinHero" / "ButtonCoinSkis", the list of entries with 3D
// thumbnails), and "ButtonGoHome", "ButtonPlay", "ButtonRank". Its controller PageConstructHero
// sits on the child "MainCamera", which is also the camera of the large preview.
GameObject* BuildPageHeroConstruct(Transform* parent, PageMainGame* mainPage);

}  // namespace kv
