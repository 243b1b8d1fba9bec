#pragma once

namespace kv {

class GameObject;
class Transform;

// The new-best page's root "ContainHighScore", hidden: the title, the record and a full-screen
// tap to continue; its controller (PageHighScore) is on the child "MainCamera".
GameObject* BuildPageHighScore(Transform* parent);

}  // namespace kv
