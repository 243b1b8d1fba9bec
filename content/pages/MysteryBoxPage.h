#pragma once

namespace kv {

class GameObject;
class Transform;

// The mystery box page's root "ContainOpenBox", hidden: key, coin and box counters, the full-page
// tap control "ButtonTapBox", the box, its glow and burst, the five reward displays and the
// reward's name and description. Its controller (PageOpenMysteryBox) is on the child "MainCamera".
GameObject* BuildPageOpenMysteryBox(Transform* parent);

}  // namespace kv
