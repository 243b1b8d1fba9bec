#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include "content/sounds/Signal.h"

namespace kv {

// A stereo loop laid out on a beat grid. Every note's tail that runs past the end comes round to
// the start, so the loop repeats without a seam.
class MusicLoop {
public:
    MusicLoop(float bpm, int bars);

    float beatSeconds() const { return 60.0f / bpm_; }
    using Voice = Signal (*)(float hz, float seconds);

    // `pan` from -1 (left) to 1 (right).
    void Place(const Signal& note, float beat, float gain, float pan = 0.0f);
    // Plays MIDI `note` on `voice` for `beats`; notes repeat all through a loop, so each distinct
    // one is made once.
    void Play(Voice voice, float note, float beat, float beats, float gain, float pan = 0.0f);
    // Echoes every `beats` on one channel only, for width.
    void Echo(float beats, float feedback, float mix);

    Signal left;
    Signal right;

private:
    float bpm_;
    std::map<std::tuple<uintptr_t, float, float>, Signal> made_;
};

// The menu and run music, and the brighter, faster bonus-road music.
MusicLoop MainTheme();
MusicLoop BonusRoadTheme();

}  // namespace kv
