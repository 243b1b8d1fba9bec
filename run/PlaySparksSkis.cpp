/*
 * Switches on one side's sparks and restarts their effects.
 */
#include "run/PlaySparksSkis.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace kv {

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* sparks = leftSide ? parLeft.get() : parRight.get();
    if (!sparks) return;
    sparks->SetActive(true);
    for (ParticleSystem* p : sparks->GetComponentsInChildren<ParticleSystem>()) {
        // Stopped first, so that a repeated call restarts sparks still playing.
        p->Stop(true);
        p->Play();
    }
}

}  // namespace kv
