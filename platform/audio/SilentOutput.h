#pragma once
// Internal to platform/audio.
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace kv {

// Plays nothing but keeps time as a device would: each voice moves through its clip at its pitch
// and a clip that does not loop ends after its length.
class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(int voiceCount) : voices_(static_cast<size_t>(voiceCount)) {}

    bool silent() const override { return true; }
    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
               bool loop) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetParams(int voice, float gain, float pitch, bool loop) override;
    VoiceParams Params(int voice) const override;
    bool Ended(int voice) const override;
    void SetListenerGain(float) override {}
    void Advance(float seconds) override;

private:
    struct Track {
        VoiceParams params;
        float length = 0.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        bool ended = false;
    };
    Track& At(int voice) { return voices_[static_cast<size_t>(voice)]; }
    const Track& At(int voice) const { return voices_[static_cast<size_t>(voice)]; }
    static void Move(Track& track, float seconds);

    std::vector<Track> voices_;
};

}  // namespace kv
