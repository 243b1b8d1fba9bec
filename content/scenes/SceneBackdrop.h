#pragma once

namespace kv {

class GameObject;

// The world behind the menu and loading screens: a camera over a sunny three-lane track.
class SceneBackdrop {
public:
    // Returns the camera object.
    static GameObject* Build();
};

}  // namespace kv
