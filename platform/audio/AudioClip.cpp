/*
 * Checks sample data before wrapping it in an immutable clip, and gives each clip a process-wide
 * serial number.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

#include "platform/core/Debug.h"

namespace kv {

namespace {
// Starts at 1, which leaves 0 free to mean "no clip".
std::atomic<uint64_t> g_nextSerial{1};
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    // The channel test comes first, so the modulo never divides by zero. Five stereo samples are
    // rejected; an empty vector passes.
    const bool valid = (channels == 1 || channels == 2) && frequency > 0 &&
                       samples.size() % static_cast<size_t>(channels) == 0;
    if (!valid) {
        Debug::Log("Audio clip " + name + " rejected: bad channel count, rate or sample count");
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)),
      serial_(g_nextSerial.fetch_add(1)) {}

}  // namespace kv
