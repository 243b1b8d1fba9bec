#pragma once

namespace kv {

class GameObject;
class Transform;

// The settings box ("MesSetting") with its `MessageSetting`: one row per setting, the swipe
// sensitivity slider, privacy policy and quit. The language list box and the curved-world
// object are the scene's; it sets `listLanguages` and `curvedWorld`.
GameObject* BuildMessageSetting(Transform* canvas);

}  // namespace kv
