#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace kv {

class AudioClip;

// One barrier of a track segment: whether it shows on this pass, moving barriers and their horn.
class BarrierController final : public Component {
    KV_COMPONENT(BarrierController)
public:
    float lengthBarrier = 0.0f;
    int percentShow = 100;
    float speedMove = 0.0f;  // per physics step and unit of game speed; negative comes at the hero
    Ref<GameObject> objectOther;
    float farMoreHide = 0.0f;
    Ref<GameObject> listLights;
    std::shared_ptr<AudioClip> audioHorn;
    int percentPlay = 100;
    float distancePlay = 70.0f;
    bool statusPlay = false;
    bool startNow = false;

    void CallStart();
    void ResetBarrier() { startNow = false; }
    void FixedUpdate() override;

    // Whether the game's phase lets a barrier or pickup whose near end is at `nearZ` show now:
    // outside play it must not pop up right in front of the hero.
    static bool PhaseAllowsShow(float nearZ);
    // Shows what stands in place of a hidden barrier or pickup and runs its own decision.
    static void ShowObjectOther(GameObject* other);
    // A jetpack or hoverbike flight has ended: the hero drops from high up and cannot dodge until
    // it is down, so every barrier that would reach it before it has landed and looked round is
    // taken off the track. Returns how many were hidden.
    static int ClearLandingWindow();
    // Seconds from the end of a flight that the track stays clear: the drop plus time to react.
    static constexpr float kLandingClearSeconds = 2.0f;

private:
    void ConsiderHorn();
};

}  // namespace kv
