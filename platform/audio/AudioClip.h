#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// A named sound: 16-bit PCM samples, mono or stereo (interleaved), at a sample rate. Immutable once
// made, so the audio system uploads it to the device once and many players can share it.
class AudioClip {
public:
    // Null (and a log line) when the channel count is not 1 or 2, the rate is not positive or the
    // sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }
    // Unique over the process, never reused: the device's buffers are keyed by it.
    uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    uint64_t serial_;
};

}  // namespace kv
