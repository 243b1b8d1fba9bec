#pragma once

namespace kv {

class GameObject;
class Transform;

// The language list box ("ListLanguageBox", a `MessageListLanguage`) opened from the settings and
// pause boxes: one row per language with its flag and its name in its own font.
class LanguageListBox {
public:
    static GameObject* Build(Transform* canvas, GameObject* settingBox, GameObject* pauseBox);
};

}  // namespace kv
