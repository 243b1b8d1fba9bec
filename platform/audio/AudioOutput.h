#pragma once
// Internal to platform/audio: where the voices of the pool sound. Voice indices match the pool's.
#include <memory>

namespace kv {

class AudioClip;

struct VoiceParams {
    float gain = 0.0f;
    float pitch = 1.0f;
    float position = 0.0f;  // seconds into the clip
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual bool silent() const = 0;
    virtual int voiceCount() const = 0;
    // Plays `clip` on `voice` from its beginning, replacing whatever the voice had.
    virtual void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                       bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetParams(int voice, float gain, float pitch, bool loop) = 0;
    virtual VoiceParams Params(int voice) const = 0;
    // The voice reached the end of a clip that does not loop.
    virtual bool Ended(int voice) const = 0;
    virtual void SetListenerGain(float gain) = 0;
    // Moves playback on by `seconds` of wall-clock time where nothing else does.
    virtual void Advance(float seconds) = 0;
};

}  // namespace kv
