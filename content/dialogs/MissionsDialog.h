#pragma once

namespace kv {

class GameObject;
class Transform;

// The missions box ("MissionsBox"): the offered or active mission (token picture and count, reward
// picture and amount), the no-mission text, and the accept / cancel button. Its MissionsController
// goes on `owner` (the main camera), where the daily fetch runs while the box is closed.
GameObject* BuildMissionsBox(Transform* canvas, GameObject* owner);

}  // namespace kv
