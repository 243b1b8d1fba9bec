/*
 * Lays notes on a grid of beats and mixes them into two channels of fixed length. The themes walk
 * over their bars, and the Place helpers turn each bar into calls of Place or Play. Play renders a
 * note or reuses it, then hands it to Place, which pans it and wraps its tail. Echo reads what is
 * already in the right channel, so it must come after the last note.
 */
#include "content/sounds/MusicLoop.h"

#include <cmath>
#include <initializer_list>

#include "content/sounds/Instruments.h"
#include "content/sounds/Synth.h"

namespace kv {

namespace {

using synth::NoteHz;

// The beat counts from the start of the loop, not of the bar.
struct Note {
    float beat, note, beats;
};

struct Chord {
    float root;             // bass note
    float tones[3];         // the pad's voicing
};

constexpr float kBeatsPerBar = 4.0f;

// The hits are rendered once per theme and mixed again for each bar.
struct Drums {
    Signal kick = instrument::Kick(), snare = instrument::Snare();
    Signal closed = instrument::Hat(0.025f), open = instrument::Hat(0.09f);
};

// Kick, snare and hats of one bar; `four` puts the kick on every beat.
void PlaceDrums(MusicLoop& loop, const Drums& drums, float barBeat, bool four) {
    // Bound by position, so the names must follow the declaration order in Drums.
    const auto& [kick, snare, closed, open] = drums;
    for (int beat = 0; beat < 4; ++beat) {
        const float at = barBeat + static_cast<float>(beat);
        if (four || beat % 2 == 0) loop.Place(kick, at, 0.9f);
        if (beat % 2 == 1) loop.Place(snare, at, 0.45f);
        loop.Place(closed, at, 0.16f, 0.3f);
        loop.Place(open, at + 0.5f, 0.14f, -0.3f);
    }
    // The pushed kick on the "and" of beat three exists only in the pattern with kicks on beats 0
    // and 2.
    if (!four) loop.Place(kick, barBeat + 2.5f, 0.6f);
}

// A bouncing bass in eighths: root, root, octave, root...
void PlaceBass(MusicLoop& loop, float barBeat, float root, float gain) {
    // Semitones above the root: 12 is the octave and 7 the fifth that leads into the next bar.
    const float pattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int i = 0; i < 8; ++i) loop.Play(instrument::Bass, root + pattern[i], barBeat + 0.5f * i, 0.4f, gain);
}

void PlacePad(MusicLoop& loop, float barBeat, const Chord& chord, float gain) {
    for (int i = 0; i < 3; ++i)
        loop.Play(instrument::Pad, chord.tones[i], barBeat, kBeatsPerBar, gain, i == 0 ? -0.6f : i == 1 ? 0.0f : 0.6f);
}

void PlaceMelody(MusicLoop& loop, std::initializer_list<Note> notes, float gain, float pan, bool bell) {
    for (const Note& n : notes) loop.Play(bell ? instrument::Bell : instrument::Lead, n.note, n.beat, n.beats, gain, pan);
}

}  // namespace

// Eight bars at 118 bpm last 8 * 4 * 60 / 118 = 16.27 s. The sums use the parameter because bpm_
// is declared after the channels and is not yet set when they are built. Both channels must come
// out equally long, since they are later interleaved frame by frame.
MusicLoop::MusicLoop(float bpm, int bars)
    : left(static_cast<float>(bars) * kBeatsPerBar * 60.0f / bpm),
      right(static_cast<float>(bars) * kBeatsPerBar * 60.0f / bpm),
      bpm_(bpm) {}

void MusicLoop::Place(const Signal& note, float beat, float gain, float pan) {
    // Equal-power panning keeps a note as loud wherever it sits.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // The factor near the square root of 2 makes the centre neutral: pan 0 gives both sides
    // `gain`, while pan -1 gives the left 1.414 * gain and the right nothing.
    const float at = beat * beatSeconds();
    left.MixWrapped(note, at, gain * std::cos(angle) * 1.4142f);
    right.MixWrapped(note, at, gain * std::sin(angle) * 1.4142f);
}

void MusicLoop::Play(Voice voice, float note, float beat, float beats, float gain, float pan) {
    // Gain and pan stay out of the key because Place applies them, so one rendered note serves at
    // different levels and positions.
    auto key = std::make_tuple(reinterpret_cast<uintptr_t>(voice), note, beats);
    auto it = made_.find(key);
    if (it == made_.end()) it = made_.emplace(key, voice(NoteHz(note), beats * beatSeconds())).first;
    Place(it->second, beat, gain, pan);
}

void MusicLoop::Echo(float beats, float feedback, float mix) {
    right.Echo(beats * beatSeconds(), feedback, mix, true);
}

// C major, I-V-vi-IV then I-V-IV-V back to the top; a sung-like lead over plucked offbeats.
MusicLoop MainTheme() {
    MusicLoop loop(118.0f, 8);
    const Chord c{48, {60, 64, 67}}, g{43, {59, 62, 67}}, am{45, {57, 60, 64}}, f{41, {57, 60, 65}};
    const Chord bars[8] = {c, g, am, f, c, g, f, g};
    const Drums drums;
    for (int bar = 0; bar < 8; ++bar) {
        const float at = kBeatsPerBar * static_cast<float>(bar);
        PlaceDrums(loop, drums, at, false);
        PlaceBass(loop, at, bars[bar].root, 0.42f);
        PlacePad(loop, at, bars[bar], 0.07f);
        // The chord an octave up on each offbeat, kept left while the melody sits to the right.
        for (int beat = 0; beat < 4; ++beat)
            for (float tone : bars[bar].tones)
                loop.Play(instrument::Pluck, tone + 12.0f, at + beat + 0.5f, 0.25f, 0.07f, -0.4f);
    }
    // The last note starts at beat 30.5 and lasts 1.5, so it is held exactly to beat 32, the
    // loop's end. Its tail then sounds under the first bar.
    PlaceMelody(loop,
                {{0, 76, 1},     {1, 79, .5},    {1.5, 76, .5},  {2, 74, .5},    {2.5, 72, .5},  {3, 74, 1},
                 {4, 71, 1},     {5, 74, .5},    {5.5, 79, 1.5}, {8, 72, .5},    {8.5, 76, .5},  {9, 81, 1},
                 {10, 79, .5},   {10.5, 76, .5}, {11, 72, 1},    {12, 77, 1},    {13, 76, .5},   {13.5, 74, .5},
                 {14, 72, 1.5},  {16, 79, .5},   {16.5, 79, .5}, {17, 81, .5},   {17.5, 79, .5}, {18, 76, 1},
                 {19, 72, 1},    {20, 74, .5},   {20.5, 76, .5}, {21, 74, .5},   {21.5, 71, .5}, {22, 67, 1.5},
                 {24, 69, .5},   {24.5, 72, .5}, {25, 77, 1},    {26, 76, .5},   {26.5, 74, .5}, {27, 72, 1},
                 {28, 74, 1},    {29, 71, 1},    {30, 74, .5},   {30.5, 79, 1.5}},
                0.3f, 0.2f, false);
    loop.Echo(0.75f, 0.3f, 0.25f);
    return loop;
}

// D major at a run's pace: four on the floor and a bell arpeggio in sixteenths.
MusicLoop BonusRoadTheme() {
    MusicLoop loop(140.0f, 4);
    const Chord d{50, {62, 66, 69}}, a{45, {61, 64, 69}}, bm{47, {62, 66, 71}}, gm{43, {62, 67, 71}};
    const Chord bars[4] = {d, a, bm, gm};
    const Drums drums;
    for (int bar = 0; bar < 4; ++bar) {
        const float at = kBeatsPerBar * static_cast<float>(bar);
        PlaceDrums(loop, drums, at, true);
        PlaceBass(loop, at, bars[bar].root, 0.42f);
        PlacePad(loop, at, bars[bar], 0.06f);
        // The chord goes up and back down in four steps, so it repeats four times in a bar.
        const float arp[4] = {bars[bar].tones[0], bars[bar].tones[1], bars[bar].tones[2], bars[bar].tones[1]};
        for (int step = 0; step < 16; ++step) {
            // The second half of the bar jumps an octave: over the first chord, step 0 plays 74
            // and step 8 plays 86.
            const float note = arp[step % 4] + (step >= 8 ? 24.0f : 12.0f);
            const float pan = step % 2 ? 0.5f : -0.5f;
            loop.Play(instrument::Bell, note, at + 0.25f * step, 0.25f, 0.09f, pan);
        }
    }
    loop.Echo(0.5f, 0.25f, 0.2f);
    return loop;
}

}  // namespace kv
