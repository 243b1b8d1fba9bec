#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/Modules.h"

namespace kv {

class ParticleSystem;

// The moment of a crash, seen: a white flash over the picture that fades in a blink, and a burst
// of dust and stars at the hero. It only watches the phase of the game turn to over from a live
// run; it changes nothing of the run.
class CrashFlash final : public Component {
    KV_COMPONENT(CrashFlash)
public:
    Ref<ParticleSystem> burst;   // played at the crash
    float strength = 0.7f;       // alpha of the flash at its start
    float fadeSeconds = 0.35f;

    float flashNow() const { return flash_; }
    static inline int flashesShown = 0;  // since the program started, for the game's dump
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    StatusGame last_ = StatusGame::menu;
    float flash_ = 0.0f;
};

}  // namespace kv
