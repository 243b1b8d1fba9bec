#pragma once

namespace kv {

class GameObject;

// The world behind the menu and loading screens: a camera over the still, sunny city track.
class SceneBackdrop {
public:
    // Returns the camera object.
    static GameObject* Build();
};

}  // namespace kv
