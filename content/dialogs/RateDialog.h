#pragma once

namespace kv {

class GameObject;
class Transform;

// The rating box ("RateBox") with its `MessageRate`: five stars, a note and the rate button.
GameObject* BuildMessageRate(Transform* canvas);

// The first-bonus box ("BonusFirstBox") with its `MessageBonusFirst`. Its labels are kept in the
// current language by the main page, which the scene points at "TextTitleBonusFirst",
// "TextContentBonusFirst" and "TextButtonBonusFirst".
GameObject* BuildMessageBonusFirst(Transform* canvas);

}  // namespace kv
