/*
 * On start, plays a clip from listSound, or sound when that list is empty, then schedules the
 * object's destruction.
 */
#include "run/DestroyParticle.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "state/Modules.h"

namespace kv {

void DestroyParticle::Start() {
    const std::shared_ptr<AudioClip>& clip = PickSound();
    // Coin sounds share the rising pitch of a coin streak.
    Modules::PlayAudioClipFree(clip, clip && clip->name() == "EatCoin");
    // The sound has already been started, so a kept object is still heard.
    if (timeMore < 0.0f) return;
    const ParticleSystem* effect = GetComponent<ParticleSystem>();
    // Without a particle system the delay is timeMore alone.
    Destroy(gameObject(), timeMore + (effect ? effect->duration : 0.0f));
}

const std::shared_ptr<AudioClip>& DestroyParticle::PickSound() const {
    if (listSound.empty()) return sound;
    return listSound[static_cast<size_t>(Random::Range(0, static_cast<int>(listSound.size())))];
}

}  // namespace kv
