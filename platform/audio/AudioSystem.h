#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"

namespace kv {

class AudioClip;
class AudioSource;

// The sound layer: a fixed pool of voices shared by every AudioSource, a listener volume and the
// music and effects volumes. A headless engine, or a machine without a sound device, plays
// nothing but keeps time and records every sound started (played()).
class AudioSystem final : public EngineSystem {
public:
    static constexpr int kDefaultVoices = 32;

    // Joins `engine`'s frame; the newest audio system is the current one.
    explicit AudioSystem(Engine& engine, int voiceCount = kDefaultVoices);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Null when there is none.
    static AudioSystem* Current();

    bool silent() const;
    int voiceCount() const;
    int busyVoiceCount() const;
    VoiceInfo voice(int index) const;

    // Scales everything, 0..1.
    void SetListenerVolume(float volume);
    float listenerVolume() const;
    // The settings' switches for music and sound effects, 0..1.
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const;

    // Every sound started while silent, oldest first (bounded: old entries go first).
    const std::vector<PlayedSound>& played() const;
    void ClearPlayed();

    // Frees finished voices and passes changed player fields on.
    void EndFrame() override;

private:
    friend class AudioSource;
    struct State;

    void PlayMain(AudioSource& source);
    void PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float MainPosition(const AudioSource& source) const;

    void StartVoice(int index, const AudioSource& source, std::shared_ptr<const AudioClip> clip,
                    bool oneShot, float volumeScale);
    void UpdateVoice(int index);
    void ReleaseVoice(int index);
    float GainOf(const AudioSource& source, float volumeScale) const;
    void Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);

    Engine& engine_;
    std::unique_ptr<State> s_;
};

}  // namespace kv
