#pragma once
#include <memory>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Component.h"

namespace kv {

class AudioClip;

// A sound player on a scene object. Its main sound is `clip`; PlayOneShot layers extra sounds on
// voices of their own. Field changes reach a playing sound on the next frame. Without an
// AudioSystem every call is silent and isPlaying stays false.
class AudioSource final : public Component {
    KV_COMPONENT(AudioSource)

public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 is an octave up
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` whenever the object becomes active
    AudioGroup group = AudioGroup::Effects;

    // Starts `clip` from the beginning (restarting it when it already plays).
    void Play();
    // Stops the main sound and every one-shot of this player.
    void Stop();
    // Pause keeps the place of every sound of this player; UnPause goes on from there.
    void Pause();
    void UnPause();
    // True while a sound of this player is audible, one-shots included; false while paused.
    bool isPlaying() const;
    // Seconds into the main sound, 0 when there is none.
    float time() const;
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace kv
