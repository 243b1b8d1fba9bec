/*
 * Keeps the timing, speeds and phase flags of a one-shot motion that OnEnable rearms.
 */
#pragma once
#include "platform/core/Component.h"

namespace kv {

// A bonus-road platform that dips when the hero lands on it, comes back, then drops away.
class BonusRoadDown final : public Component {
    KV_COMPONENT(BonusRoadDown)
public:
    Ref<GameObject> parentTran;
    Vector2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f, timeDownEnd = 0.4f, timeDownTrap = 2.0f;
    // Units per second: by default 16 for 0.2 s goes down 3.2, 8 for 0.4 s brings it back, and 70
    // for 2 s drops it 140.
    float speedDownStart = 16.0f, speedDownEnd = 8.0f, speedDownTrap = 70.0f;
    int percentPlay = 100;
    // Stays true after the motion ends, so further contacts are ignored.
    bool statusRun = false;
    float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;

    void OnEnable() override;
    void OnCollisionEnter(const ContactInfo& contact) override;
    void Update() override;
    // True only during the final drop, not during the dip or the return.
    bool GetStatusTrap() const { return startRunTrap; }
    void StartTrap() { startRunTrap = true; }

    const MethodTable* Methods() const override;

private:
    void MoveDown(float speed);
    void RunStartPhase();
    void RunEndPhase();
    void RunTrapPhase();
};

}  // namespace kv
