/*
 * Keeps a clock for each voice in place of sound. Start fills a fresh track, and Advance then
 * carries every playing, unpaused one forward until Move wraps or ends it. The clip is read for
 * its length only and is not kept.
 */
#include "platform/audio/SilentOutput.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace kv {

void SilentOutput::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                         bool loop) {
    Track& t = At(voice);
    t = Track{};
    t.params.gain = gain;
    t.params.pitch = pitch;
    t.length = clip->length();
    t.loop = loop;
    t.playing = true;
}

// The fresh track also clears `ended`, so a stopped voice does not report an end.
void SilentOutput::Stop(int voice) { At(voice) = Track{}; }

void SilentOutput::SetPaused(int voice, bool paused) { At(voice).paused = paused; }

void SilentOutput::SetParams(int voice, float gain, float pitch, bool loop) {
    Track& t = At(voice);
    t.params.gain = gain;
    t.params.pitch = pitch;
    t.loop = loop;
}

VoiceParams SilentOutput::Params(int voice) const { return At(voice).params; }

bool SilentOutput::Ended(int voice) const { return At(voice).ended; }

void SilentOutput::Advance(float seconds) {
    for (Track& t : voices_)
        if (t.playing && !t.paused) Move(t, seconds);
}

void SilentOutput::Move(Track& t, float seconds) {
    float& position = t.params.position;
    position += seconds * t.params.pitch;
    if (position < t.length) return;
    // A loop of length 0 ends at once, since fmod by zero gives NaN. At length 2, position 2.25
    // wraps to 0.25.
    if (t.loop && t.length > 0.0f) {
        position = std::fmod(position, t.length);
    } else {
        position = t.length;
        t.playing = false;
        t.ended = true;
    }
}

}  // namespace kv
