#pragma once
#include <cstdint>

#include "content/sounds/Curve.h"
#include "content/sounds/Signal.h"

namespace kv::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// A wave whose frequency follows `hz`; square and saw are band-limited so high notes stay clean.
Signal Tone(Wave wave, const Curve& hz, float seconds);
// Frequency modulation: a sine carrier at `hz`, a modulator at `ratio` times it, bright while
// `index` is high.
Signal Fm(const Curve& hz, float ratio, const Curve& index, float seconds);
// White noise, the same for the same seed.
Signal Noise(float seconds, uint32_t seed);
// Equal-tempered pitch of a MIDI note number (69 is A at 440 Hz).
float NoteHz(float note);

}  // namespace kv::synth
