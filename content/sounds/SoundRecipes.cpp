/*
 * Builds each sound from tones, noise and instrument notes, then lists them in one table with
 * their level and whether they loop. Small helpers make the common parts, and a recipe mixes them
 * at chosen times into a buffer whose length it fixes first. Gains inside a recipe only balance
 * its layers, because the bank scales the finished clip to the table's level. Recipes share no
 * changing state, and this is what allows them to be rendered on several threads. Each noise layer
 * has its own seed, so layers do not repeat one another.
 */
#include "content/sounds/SoundRecipes.h"

#include <array>
#include <cmath>

#include "content/sounds/Instruments.h"
#include "content/sounds/MusicLoop.h"
#include "content/sounds/Synth.h"

namespace kv {

namespace {

using namespace synth;
namespace c = curve;

constexpr float kTwoPi = 6.2831853f;

// Air rushing past, its colour sweeping from `fromHz` to `toHz`.
Signal Whoosh(float fromHz, float toHz, float peak, float seconds, uint32_t seed) {
    Signal s = Noise(seconds, seed);
    // The sweep runs the whole length but is loudest at `peak`, so that moment sets the heard
    // colour. SwipeMove, from 700 to 2600 Hz in 0.25 s with its peak at 0.09 s, is loudest near
    // 1120 Hz.
    return s.BandPass(c::Glide(fromHz, toHz, seconds), 1.3f).Shape(c::Bump(peak, seconds));
}

// All times follow from `decay`: with 0.07 the pitch falls for 0.14 s and the buffer lasts 0.42 s,
// when the envelope has sunk to about 0.25%.
Signal Thud(float fromHz, float toHz, float decay) {
    Signal s = Tone(Wave::Sine, c::Glide(fromHz, toHz, decay * 2.0f), decay * 6.0f);
    return s.Shape(c::Hit(0.002f, decay));
}

Signal Blip(Wave wave, float hz, float decay) {
    Signal s = Tone(wave, c::Const(hz), decay * 6.0f);
    return s.Shape(c::Hit(0.001f, decay));
}

// Notes struck one after another, `gap` seconds apart.
Signal Arpeggio(std::initializer_list<float> notes, float gap, float seconds, Signal (*voice)(float, float)) {
    Signal s(seconds);
    float at = 0.0f;
    for (float note : notes) {
        // `gap` is also the held length given to the voice. The voice's own tail rings on under
        // the next notes, until `seconds` ends the buffer.
        s.Mix(voice(NoteHz(note), gap), at);
        at += gap;
    }
    return s;
}

// Left must come first, as the bank interleaves the channels in this order.
std::vector<Signal> Stereo(MusicLoop loop) { return {std::move(loop.left), std::move(loop.right)}; }

// --- The game state's clips ---

std::vector<Signal> Backgrond() { return Stereo(MainTheme()); }

std::vector<Signal> RoadBonus() { return Stereo(BonusRoadTheme()); }

Signal Button() {
    Signal s = Tone(Wave::Sine, c::Glide(1500.0f, 900.0f, 0.03f), 0.08f);
    s.Shape(c::Hit(0.001f, 0.012f));
    Signal click = Noise(0.02f, 3);
    // The filter and envelope change `click` itself and return it, so it is mixed in already
    // shaped.
    return s.Mix(click.HighPass(c::Const(4000.0f)).Shape(c::Hit(0.0005f, 0.004f)), 0.0f, 0.3f);
}

// Two bells a fifth apart (seven semitones), the second louder, over a short rush of air.
Signal TapPlay() {
    Signal s(0.7f);
    s.Mix(instrument::Bell(NoteHz(84), 0.1f), 0.0f, 0.7f);
    s.Mix(instrument::Bell(NoteHz(91), 0.3f), 0.09f);
    return s.Mix(Whoosh(600.0f, 4000.0f, 0.08f, 0.25f, 5), 0.0f, 0.3f);
}

// The layers are timed as one motion: the air peaks at 0.3 s, the thud lands at 0.35 s, and the
// bells and shimmer burst out at 0.38 s.
Signal OpenBox() {
    Signal s(1.1f);
    s.Mix(Whoosh(400.0f, 3000.0f, 0.3f, 0.45f, 9), 0.0f, 0.8f);
    s.Mix(Thud(90.0f, 50.0f, 0.08f), 0.35f, 0.8f);
    s.Mix(Arpeggio({84, 88, 91, 96}, 0.06f, 0.7f, instrument::Bell), 0.38f, 0.45f);
    Signal shimmer = Noise(0.6f, 13);
    return s.Mix(shimmer.HighPass(c::Const(6000.0f)).Shape(c::Hit(0.01f, 0.2f)), 0.38f, 0.15f);
}

Signal SwipeMove() { return Whoosh(700.0f, 2600.0f, 0.09f, 0.25f, 17); }

// The air and the tone both climb, while SwipeDown sweeps its air downwards and adds low rumble
// and a thud.
Signal SwipeUp() {
    Signal s = Whoosh(500.0f, 3500.0f, 0.12f, 0.32f, 19);
    Signal rise = Tone(Wave::Sine, c::Glide(280.0f, 760.0f, 0.2f), 0.32f);
    return s.Mix(rise.Shape(c::Hit(0.005f, 0.08f)), 0.0f, 0.35f);
}

Signal SwipeDown() {
    Signal s = Whoosh(2500.0f, 350.0f, 0.1f, 0.35f, 29);
    Signal rumble = Noise(0.35f, 31);
    s.Mix(rumble.LowPass(c::Const(200.0f)).Shape(c::Bump(0.15f, 0.35f)), 0.0f, 0.8f);
    return s.Mix(Thud(110.0f, 60.0f, 0.07f), 0.05f, 0.4f);
}

// The hoverboard powering up: an electric whirr that climbs and opens.
Signal UpSkis() {
    Signal s = Tone(Wave::Saw, c::Glide(110.0f, 440.0f, 0.5f), 0.7f);
    // The filter opens over the same 0.5 s in which the pitch climbs. Swell's last argument has to
    // match the buffer's 0.7 s for the release to end with the sound.
    s.LowPass(c::Glide(300.0f, 4000.0f, 0.5f), 2.0f).Shape(c::Swell(0.02f, 0.2f, 0.7f));
    Signal shimmer = Fm(c::Glide(440.0f, 880.0f, 0.6f), 2.0f, c::Line(2.0f, 0.5f, 0.7f), 0.7f);
    return s.Mix(shimmer.Shape(c::Hit(0.05f, 0.3f)), 0.0f, 0.3f);
}

Signal Collider() {
    Signal s = Thud(140.0f, 55.0f, 0.07f);
    // The noise is shorter than the thud's buffer (0.07 * 6 = 0.42 s), so all of it fits.
    Signal knock = Noise(0.3f, 37);
    return s.Mix(knock.LowPass(c::Const(900.0f)).Shape(c::Hit(0.001f, 0.04f)), 0.0f, 0.6f);
}

// A head-on crash: a heavy hit, a burst of debris and a metal clang.
Signal ColliderDie() {
    Signal s = Noise(1.1f, 41);
    s.LowPass(c::Glide(6000.0f, 300.0f, 0.6f)).Shape(c::Hit(0.002f, 0.25f));
    s.Mix(Thud(100.0f, 35.0f, 0.2f), 0.0f, 1.2f);
    // These are not whole multiples of the first (1247 / 523 is about 2.4), which is what makes
    // the ring metallic instead of a note. The decays below shorten from 0.3 s to 0.075 s, so the
    // high partials fade first.
    const std::array<float, 4> partials{523.0f, 1247.0f, 1889.0f, 2710.0f};
    for (size_t k = 0; k < partials.size(); ++k)
        s.Mix(Blip(Wave::Sine, partials[k], 0.3f / static_cast<float>(k + 1)), 0.005f, 0.25f);
    // Saturating after the mix squeezes all the layers together, where they add up to more than 1.
    return s.Saturate(2.0f);
}

// A slide whistle up and a sparkle: something unexpected happened.
Signal Surprise() {
    Signal slide = Tone(Wave::Sine, c::Vibrato(c::Glide(500.0f, 1500.0f, 0.25f), 9.0f, 0.02f), 0.3f);
    slide.Shape(c::Swell(0.02f, 0.05f, 0.3f));
    Signal s(1.0f);
    s.Mix(slide, 0.0f, 0.6f);
    // The bells enter at 0.25 s, just as the slide reaches its top pitch.
    return s.Mix(Arpeggio({88, 91, 96}, 0.05f, 0.75f, instrument::Bell), 0.25f, 0.6f);
}

Signal ShowMessage() {
    Signal s = Tone(Wave::Sine, c::Glide(350.0f, 1100.0f, 0.08f), 0.25f);
    s.Shape(c::Hit(0.002f, 0.05f));
    return s.Mix(Whoosh(1500.0f, 2500.0f, 0.05f, 0.2f, 43), 0.0f, 0.3f);
}

// The jetpack lighting: a roar that swells and brightens over a rumble.
Signal Rocket() {
    Signal s = Noise(1.3f, 47);
    s.LowPass(c::Glide(500.0f, 2500.0f, 0.5f));
    Signal rumble = Noise(1.3f, 53);
    // Little of the noise is left below 150 Hz, hence the large gain.
    s.Mix(rumble.LowPass(c::Const(150.0f)), 0.0f, 2.5f);
    Signal whine = Tone(Wave::Saw, c::Glide(80.0f, 160.0f, 0.8f), 1.3f);
    s.Mix(whine.LowPass(c::Const(600.0f)), 0.0f, 0.2f);
    // Saturating before the envelope keeps the grit even. The other way round, the quiet ends
    // would pass almost undistorted.
    return s.Saturate(1.5f).Shape(c::Swell(0.08f, 0.5f, 1.3f));
}

// The hoverbike's engine revving up.
Signal Cable() {
    Signal s = Tone(Wave::Saw, c::Glide(55.0f, 110.0f, 0.6f), 1.1f);
    // Half a hertz above the saw at first and one hertz above at the end, so the two beat slowly
    // against each other.
    s.Mix(Tone(Wave::Square, c::Glide(55.5f, 111.0f, 0.6f), 1.1f), 0.0f, 0.5f);
    // A 25 Hz flutter of the loudness between 0.4 and 1.0 gives the engine's separate strokes.
    s.Shape([](float t) { return 0.7f + 0.3f * std::sin(kTwoPi * 25.0f * t); });
    // Clipping the uneven wave leaves an offset; the high-pass takes it out.
    s.LowPass(c::Glide(500.0f, 1400.0f, 0.6f), 1.2f).Saturate(2.5f).HighPass(c::Const(40.0f));
    return s.Shape(c::Swell(0.05f, 0.3f, 1.1f));
}

// A spring: the pitch wobbles and settles as it climbs.
Signal Trapoline() {
    const Curve boing = [](float t) {
        // The first factor lifts the pitch from 180 Hz to about 256 Hz over 0.7 s. The second
        // swings it by up to 30%, and that swing shrinks to about a third every 0.2 s.
        return 180.0f * (1.0f + 0.6f * t) * (1.0f + 0.3f * std::exp(-t / 0.2f) * std::sin(kTwoPi * 14.0f * t));
    };
    Signal s = Tone(Wave::Sine, boing, 0.7f);
    s.Mix(Tone(Wave::Triangle, [boing](float t) { return 2.0f * boing(t); }, 0.7f), 0.0f, 0.3f);
    return s.Shape(c::Hit(0.002f, 0.25f));
}

// A burst of noise and a scatter of high, bright shards.
Signal BrokenGlass() {
    Signal s = Noise(1.0f, 59);
    s.HighPass(c::Const(3000.0f)).Shape(c::Hit(0.001f, 0.08f));
    // A small generator of its own, restarted at each call, so threads share nothing. The unsigned
    // multiplication is meant to wrap.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a
        // float holds exactly.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int shard = 0; shard < 16; ++shard) {
        // Multiplying two draws crowds the shards towards the start: the mean is 0.6 * 0.25 = 0.15
        // s, and the latest comes before 0.6 s.
        const float hz = 2500.0f + 4500.0f * next(), at = 0.6f * next() * next();
        s.Mix(Blip(Wave::Sine, hz, 0.03f + 0.07f * next()), at, 0.2f + 0.3f * next());
    }
    return s;
}

// Coming back to life: a major chord swells under a rising sparkle.
Signal ParReborn() {
    Signal s(1.4f);
    // Each pad lasts 0.8 + 0.4 = 1.2 s and so ends inside the buffer.
    for (float note : {72.0f, 76.0f, 79.0f}) s.Mix(instrument::Pad(NoteHz(note), 0.8f), 0.0f, 0.25f);
    s.Mix(Arpeggio({72, 76, 79, 84, 88, 91}, 0.08f, 1.0f, instrument::Bell), 0.1f, 0.4f);
    Signal air = Noise(1.0f, 61);
    s.Mix(air.HighPass(c::Const(5000.0f)).Shape(c::Swell(0.4f, 0.5f, 1.0f)), 0.0f, 0.05f);
    // Without wrapping, repeats that would pass the end are dropped. The first one comes back at
    // 0.35 * 0.4 = 0.14 of the dry level.
    return s.Echo(0.12f, 0.35f, 0.4f);
}

// The hoverboard taking the hit and vanishing: a falling zap and a puff.
Signal ParColSkis() {
    Signal s = Tone(Wave::Saw, c::Glide(1800.0f, 120.0f, 0.35f), 0.6f);
    // The filter closes along with the falling pitch, so the zap grows duller as it drops.
    s.LowPass(c::Glide(6000.0f, 400.0f, 0.35f)).Shape(c::Hit(0.002f, 0.15f));
    Signal puff = Noise(0.6f, 67);
    return s.Mix(puff.BandPass(c::Glide(1500.0f, 400.0f, 0.3f), 1.0f).Shape(c::Hit(0.005f, 0.12f)), 0.0f, 1.5f);
}

Signal BonusText() {
    Signal s(0.8f);
    s.Mix(instrument::Bell(NoteHz(84), 0.1f), 0.0f, 0.8f);
    return s.Mix(instrument::Bell(NoteHz(91), 0.2f), 0.1f);
}

Signal EatBonusBox() {
    Signal s = Arpeggio({72, 76, 79, 84}, 0.06f, 0.8f, instrument::Pluck);
    // The plucks start at 0, 0.06, 0.12 and 0.18 s, so the bells at 0.24 s carry on the same
    // rhythm.
    return s.Mix(Arpeggio({91, 96}, 0.05f, 0.55f, instrument::Bell), 0.24f, 0.5f);
}

// The police whistle: a short and a long trilled blast.
Signal PoStart() {
    // The trill swings 4% either way, between 2784 and 3016 Hz, 28 times a second.
    const Curve trill = [](float t) { return 2900.0f * (1.0f + 0.04f * std::sin(kTwoPi * 28.0f * t)); };
    Signal s = Tone(Wave::Sine, trill, 0.9f);
    Signal breath = Noise(0.9f, 71);
    s.Mix(breath.BandPass(c::Const(2900.0f), 4.0f), 0.0f, 0.6f);
    const Curve shortBlast = c::Swell(0.01f, 0.03f, 0.25f), longBlast = c::Swell(0.01f, 0.08f, 0.55f);
    // Between 0.25 and 0.35 s the long blast is read at a negative time, where Swell clamps to 0,
    // and this makes the gap between the blasts. The second then runs from 0.35 s to the buffer's
    // end at 0.9 s.
    return s.Shape([&](float t) { return t < 0.25f ? shortBlast(t) : longBlast(t - 0.35f); });
}

// A wailing siren over two sweeps; `doppler` lowers it as it goes away.
Signal Siren(float doppler, const Curve& loudness) {
    // One sweep takes 0.7 s: with `doppler` at 1 it starts at 700 Hz, reaches 1200 Hz at 0.35 s
    // and returns, so 1.4 s holds exactly two.
    const Curve wail = [doppler](float t) { return doppler * (700.0f + 500.0f * (0.5f - 0.5f * std::cos(kTwoPi * t / 0.7f))); };
    Signal s = Tone(Wave::Triangle, wail, 1.4f);
    s.Mix(Tone(Wave::Square, wail, 1.4f), 0.0f, 0.25f);
    return s.LowPass(c::Const(3000.0f)).Shape(c::Times(loudness, c::Swell(0.03f, 0.15f, 1.4f)));
}

// Grows louder at the true pitch, while PoFar fades and sits 6% lower, between 658 and 1128 Hz.
Signal PoNear() { return Siren(1.0f, c::Line(0.3f, 1.0f, 1.4f)); }

Signal PoFar() { return Siren(0.94f, c::Line(1.0f, 0.25f, 1.4f)); }

// --- Other sounds the game names ---

// The coin: two quick square notes, the second ringing; the game varies its pitch.
Signal EatCoin() {
    Signal s(0.3f);
    // An attack of 0 starts the note at once, and the 5 ms release silences it at 0.06 s, exactly
    // when the second note begins.
    s.Mix(Blip(Wave::Square, 988.0f, 0.03f).Shape(c::Swell(0.0f, 0.005f, 0.06f)), 0.0f, 0.5f);
    s.Mix(Blip(Wave::Square, 1319.0f, 0.09f), 0.06f, 0.5f);
    return s.LowPass(c::Const(6000.0f));
}

Signal EatKey() {
    Signal s(0.55f);
    const std::array<float, 3> rings{2000.0f, 2600.0f, 2300.0f};
    for (size_t i = 0; i < rings.size(); ++i) {
        Signal ring = Fm(c::Const(rings[i]), 1.41f, c::Hit(0.0f, 0.05f), 0.4f);
        // The rings start 0.07 s apart, so the last one ends at 0.14 + 0.4 = 0.54 s, just inside
        // the buffer.
        s.Mix(ring.Shape(c::Hit(0.001f, 0.12f)), 0.07f * static_cast<float>(i), 0.5f);
    }
    return s;
}

Signal EatPowerUp() {
    Signal s = Arpeggio({72, 76, 79, 84, 88}, 0.05f, 0.6f, instrument::Pluck);
    return s.Mix(Whoosh(800.0f, 5000.0f, 0.2f, 0.3f, 73), 0.0f, 0.3f);
}

// The magnet: a rising electric warble.
Signal EatMagnet() {
    Signal s = Tone(Wave::Saw, c::Vibrato(c::Glide(200.0f, 600.0f, 0.5f), 18.0f, 0.05f), 0.7f);
    // The high q puts a resonant peak at the cutoff, which climbs along with the pitch.
    return s.LowPass(c::Glide(800.0f, 3000.0f, 0.5f), 3.0f).Shape(c::Swell(0.03f, 0.25f, 0.7f));
}

Signal EatMysteryBox() {
    Signal s = Thud(120.0f, 60.0f, 0.06f);
    // The thud's own buffer is only 0.36 s long and Mix cannot extend it, so a longer one is
    // needed for the bells.
    Signal out(0.7f);
    out.Mix(s);
    return out.Mix(Arpeggio({91, 96}, 0.07f, 0.6f, instrument::Bell), 0.03f, 0.6f);
}

// The horn of an oncoming train: a loud, slightly sour three-note chord.
Signal Horn() {
    Signal s(1.3f);
    for (float hz : {311.0f, 370.0f, 466.0f})
        s.Mix(Tone(Wave::Saw, c::Vibrato(c::Const(hz), 4.0f, 0.003f), 1.3f), 0.0f, 0.4f);
    // As in Rocket, the envelope comes last, so the distortion does not thin out during the fades.
    return s.LowPass(c::Const(2000.0f)).Saturate(1.5f).Shape(c::Swell(0.05f, 0.25f, 1.3f));
}

Signal CountdownTick() {
    Signal s = Blip(Wave::Sine, 880.0f, 0.06f);
    return s.Mix(Blip(Wave::Triangle, 1760.0f, 0.03f), 0.0f, 0.2f);
}

// The tick's two pitches with their roles swapped, the higher one now leading, and a longer ring:
// decay 0.2 s against 0.06 s.
Signal CountdownGo() {
    Signal s = Blip(Wave::Sine, 1760.0f, 0.2f);
    return s.Mix(Blip(Wave::Triangle, 880.0f, 0.2f), 0.0f, 0.5f);
}

// A short brass fanfare up a major chord.
Signal Win() {
    Signal s(1.8f);
    float at = 0.0f;
    for (float note : {67.0f, 72.0f, 76.0f}) {
        s.Mix(instrument::Brass(NoteHz(note), 0.1f), at, 0.5f);
        at += 0.13f;
    }
    // Here `at` has reached 0.39 s, one step after the last short note. The chord lasts 1.25 s and
    // ends at 1.64 s, which leaves room for a first echo 0.15 s later.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) s.Mix(instrument::Brass(NoteHz(note), 1.1f), at, 0.35f);
    return s.Echo(0.15f, 0.25f, 0.3f);
}

// The sad trombone: four steps down, the last one wobbling.
Signal Lose() {
    Signal s(1.9f);
    const std::array<float, 4> notes{67.0f, 66.0f, 65.0f, 64.0f};
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const float hz = NoteHz(notes[i] - 12.0f);
        // The brass notes last 0.4 s but start 0.35 s apart, so they overlap slightly. The final
        // note starts at 1.05 s and its 0.85 s fill the buffer exactly.
        Signal note = last ? Tone(Wave::Saw, c::Vibrato(c::Const(hz), 6.0f, 0.02f), 0.85f) : instrument::Brass(hz, 0.25f);
        if (last) note.LowPass(c::Glide(300.0f, 1200.0f, 0.3f), 2.0f).Shape(c::Swell(0.03f, 0.3f, 0.85f));
        s.Mix(note, 0.35f * static_cast<float>(i), 0.6f);
    }
    return s;
}

// A cheerful "hey!": a buzzing voice through the mouth's resonances of an open "e".
Signal HeroCheer() {
    Signal voice = Tone(Wave::Saw, c::Glide(230.0f, 290.0f, 0.12f), 0.45f);
    Signal out(0.45f);
    for (auto [hz, gain] : std::array<std::pair<float, float>, 3>{{{600.0f, 1.0f}, {1900.0f, 0.5f}, {2600.0f, 0.3f}}}) {
        // Filters work in place, so each resonance needs its own copy of the unfiltered voice.
        Signal formant = voice;
        out.Mix(formant.BandPass(c::Const(hz), 6.0f), 0.0f, gain);
    }
    Signal breath = Noise(0.08f, 79);
    out.Mix(breath.BandPass(c::Const(1800.0f), 1.0f).Shape(c::Hit(0.01f, 0.03f)), 0.0f, 0.3f);
    return out.Shape(c::Times(c::Hit(0.02f, 0.15f), c::Swell(0.0f, 0.1f, 0.45f)));
}

// The effect is a template argument, so each instance is a plain function without parameters that
// returns channels, the same form as the stereo recipes, and can sit in the same table.
template <Signal (*Make)()>
std::vector<Signal> Mono() {
    std::vector<Signal> channels;
    channels.push_back(Make());
    return channels;
}

// The last two values are the peak level after scaling and whether the clip loops, which turns off
// the edge fades. Names must be unique, as the lookup stops at the first match. The order here is
// also the order of SoundBank::Names.
constexpr SoundRecipe kRecipes[] = {
    {"Backgrond", Backgrond, 0.7f, true},
    {"RoadBonus", RoadBonus, 0.7f, true},
    {"Button", Mono<Button>, 0.5f, false},
    {"TapPlay", Mono<TapPlay>, 0.8f, false},
    {"OpenBox", Mono<OpenBox>, 0.85f, false},
    {"SwipeMove", Mono<SwipeMove>, 0.6f, false},
    {"SwipeUp", Mono<SwipeUp>, 0.65f, false},
    {"SwipeDown", Mono<SwipeDown>, 0.65f, false},
    {"UpSkis", Mono<UpSkis>, 0.75f, false},
    {"Collider", Mono<Collider>, 0.8f, false},
    {"ColliderDie", Mono<ColliderDie>, 0.9f, false},
    {"Surprise", Mono<Surprise>, 0.8f, false},
    {"ShowMessage", Mono<ShowMessage>, 0.6f, false},
    {"Rocket", Mono<Rocket>, 0.8f, false},
    {"Cable", Mono<Cable>, 0.75f, false},
    {"Trapoline", Mono<Trapoline>, 0.8f, false},
    {"BrokenGlass", Mono<BrokenGlass>, 0.85f, false},
    {"ParReborn", Mono<ParReborn>, 0.8f, false},
    {"ParColSkis", Mono<ParColSkis>, 0.8f, false},
    {"BonusText", Mono<BonusText>, 0.75f, false},
    {"EatBonusBox", Mono<EatBonusBox>, 0.8f, false},
    {"PoStart", Mono<PoStart>, 0.6f, false},
    {"PoNear", Mono<PoNear>, 0.6f, false},
    {"PoFar", Mono<PoFar>, 0.6f, false},
    {"EatCoin", Mono<EatCoin>, 0.6f, false},
    {"EatKey", Mono<EatKey>, 0.7f, false},
    {"EatPowerUp", Mono<EatPowerUp>, 0.75f, false},
    {"EatMagnet", Mono<EatMagnet>, 0.7f, false},
    {"EatMysteryBox", Mono<EatMysteryBox>, 0.8f, false},
    {"Horn", Mono<Horn>, 0.85f, false},
    {"CountdownTick", Mono<CountdownTick>, 0.7f, false},
    {"CountdownGo", Mono<CountdownGo>, 0.8f, false},
    {"Win", Mono<Win>, 0.85f, false},
    {"Lose", Mono<Lose>, 0.8f, false},
    {"HeroCheer", Mono<HeroCheer>, 0.75f, false},
};

}  // namespace

// The span only points into the table, which lives as long as the program, so callers may copy and
// keep it.
std::span<const SoundRecipe> SoundRecipes() { return kRecipes; }

}  // namespace kv
