/*
 * Plays a pick-up's sound and the particle effects on its direct children, and reports from the
 * first child whether it is still busy.
 */
#include "run/PlayParticle.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "state/Modules.h"

namespace kv {

bool PlayParticle::IsPlay() const {
    // Without children it counts as free.
    if (transform()->childCount() == 0) return false;
    const ParticleSystem* effect = transform()->GetChild(0)->GetComponent<ParticleSystem>();
    return effect && effect->isPlaying();
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (Transform* child : transform()->children())
        if (ParticleSystem* effect = child->GetComponent<ParticleSystem>()) effect->Play();
}

}  // namespace kv
