#pragma once

namespace kv {

class GameObject;
class Transform;

// The free keys box ("GetKeysBox", a `CooldownKey`) and the free hoverboards box ("GetSkisBox", a
// `CooldownSkis`): the stock, a note, the cooldown bar with its status and the watch button. The
// stock labels are "TextTotalKeys" and "TextTotalSkis"; the hoverboards box also holds
// "TextNoteGetFree", kept in the current language by the main page.
GameObject* BuildCooldownKey(Transform* canvas);
GameObject* BuildCooldownSkis(Transform* canvas);

}  // namespace kv
