#pragma once

namespace kv {

class GameObject;

// How a box opens and closes: its animator's "TriOpen" and "TriClose". A box without an animator
// has no closing animation to hide it, so it is hidden at once.
class DialogTriggers {
public:
    static void Open(GameObject* box);
    static void Close(GameObject* box);
    static void ButtonSound();
};

}  // namespace kv
