#pragma once
// Internal to platform/audio.
#include <memory>

#include "platform/audio/AudioOutput.h"

namespace kv {

// The voices as OpenAL sources on the default device. Clips are uploaded to buffers on first
// play and kept while the clip lives.
class OpenAlOutput final : public AudioOutput {
public:
    // Null when no device or context can be opened.
    static std::unique_ptr<OpenAlOutput> Open(int voiceCount);
    ~OpenAlOutput() override;

    bool silent() const override { return false; }
    int voiceCount() const override;
    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
               bool loop) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetParams(int voice, float gain, float pitch, bool loop) override;
    VoiceParams Params(int voice) const override;
    bool Ended(int voice) const override;
    void SetListenerGain(float gain) override;
    void Advance(float) override {}

private:
    struct Device;
    explicit OpenAlOutput(std::unique_ptr<Device> device);
    std::unique_ptr<Device> d_;
};

}  // namespace kv
