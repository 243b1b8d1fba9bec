/*
 * Forwards each call on a player to the current AudioSystem, passing itself along. The player
 * holds only settings; which voices it uses, and whether they are paused, is known to the system
 * alone. Without a system the calls do nothing and the queries return false or 0.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace kv {

void AudioSource::Play() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->PlayMain(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->MainPosition(*this) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->PlayOneShot(*this, std::move(oneShot), volumeScale);
}

// Runs at every enable, so re-enabling the object starts the clip again from the beginning.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Repeating the stop after OnDisable is harmless, since only busy voices owned by this player are
// touched.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace kv
