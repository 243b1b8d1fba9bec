#pragma once

namespace kv {

class GameObject;
class Transform;

// The resume countdown box ("MesCountTime") with its `MessageTimeCount`, and under it the hidden
// counting number ("EffectCountTime", an `UpdateCountTime`) that each countdown clones.
GameObject* BuildMessageTimeCount(Transform* canvas);

// The pause box ("MesPauseGame") with its `MessagePauseGame`: resume, home and share video.
// Resuming goes through `countdown`, a box made by BuildMessageTimeCount (none: resume at once).
GameObject* BuildMessagePauseGame(Transform* canvas, GameObject* countdown);

}  // namespace kv
