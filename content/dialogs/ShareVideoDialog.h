#pragma once

namespace kv {

class GameObject;
class Transform;

// The sharing screen of a recorded run ("ShareVideoBox"), hidden until a share opens it.
GameObject* BuildMessageShareVideo(Transform* canvas);

}  // namespace kv
