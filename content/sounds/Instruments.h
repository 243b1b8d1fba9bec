#pragma once
#include "content/sounds/Signal.h"

// The voices of the music loops and of the melodic effects. Each returns one note, tail included.
namespace kv::instrument {

Signal Kick();
Signal Snare();
Signal Hat(float decay);
Signal Bass(float hz, float seconds);
Signal Pluck(float hz, float seconds);
Signal Pad(float hz, float seconds);
Signal Lead(float hz, float seconds);
Signal Bell(float hz, float seconds);
Signal Brass(float hz, float seconds);

}  // namespace kv::instrument
