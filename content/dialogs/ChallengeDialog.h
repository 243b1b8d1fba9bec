#pragma once

namespace kv {

class GameObject;
class Transform;

// The challenge box ("ChallengeBox"): the offered or active word, the no-challenge text and the
// accept / cancel button. Its ChallengeController goes on `owner` (the main camera), where the
// daily fetch runs while the box is closed.
GameObject* BuildChallengeBox(Transform* canvas, GameObject* owner);

// The in-run challenge panel ("PanelChallenge", hidden): a flag and, under its child "Content",
// the label "Text" that the word's letters are laid out from.
GameObject* BuildPanelChallenge(Transform* parent);

}  // namespace kv
