#pragma once

namespace kv {

class GameObject;
class Transform;

// The Save Me box ("MesSaveMeBox") with its `MessageSaveMe`: a ring that runs down around the
// continue button (its price in keys), the keys the player has, and a tap beside the card to
// give up.
GameObject* BuildMessageSaveMe(Transform* canvas);

// The not-enough-keys box ("MesNotEnoughKey") with its `MessageBuyKeys`. Its labels are kept in
// the current language by the main page, which the scene points at "TextNeedKeys",
// "TextTotalKeySave", "TextButApply" and "TextButCancel".
GameObject* BuildMessageBuyKeys(Transform* canvas);

}  // namespace kv
