/*
 * Each voice layers oscillators or noise, filters them and lays an amplitude curve on top. Pitched
 * voices make their buffer longer than the held time, so the sound can die away after it. Mix
 * never lengthens its target, so the signal that receives the others sets the note's length.
 * Levels are left raw here, and callers set the gain.
 */
#include "content/sounds/Instruments.h"

#include "content/sounds/Synth.h"

namespace kv::instrument {

using namespace synth;

Signal Kick() {
    Signal body = Tone(Wave::Sine, curve::Glide(160.0f, 42.0f, 0.12f), 0.35f);
    body.Shape(curve::Hit(0.002f, 0.12f));
    Signal click = Noise(0.01f, 7);
    click.LowPass(curve::Const(3000.0f)).Shape(curve::Hit(0.0005f, 0.003f));
    return body.Mix(click, 0.0f, 0.3f);
}

Signal Snare() {
    Signal rattle = Noise(0.22f, 11);
    rattle.BandPass(curve::Const(2200.0f), 0.8f).Shape(curve::Hit(0.001f, 0.06f));
    Signal tone = Tone(Wave::Triangle, curve::Glide(240.0f, 180.0f, 0.05f), 0.22f);
    tone.Shape(curve::Hit(0.001f, 0.04f));
    return rattle.Scale(1.6f).Mix(tone, 0.0f, 0.6f);
}

// Six time constants leave about 0.25% of the strike (e^-6), so the buffer's end is not heard as a
// cut.
Signal Hat(float decay) {
    Signal hat = Noise(decay * 6.0f, 23);
    return hat.HighPass(curve::Const(7000.0f)).Shape(curve::Hit(0.001f, decay));
}

Signal Bass(float hz, float seconds) {
    const float length = seconds + 0.05f;
    Signal saw = Tone(Wave::Saw, curve::Const(hz), length);
    // Cutoffs are multiples of the pitch, so low and high notes keep the same colour: a 100 Hz
    // note sweeps from 1000 to 300 Hz.
    saw.LowPass(curve::Glide(hz * 10.0f, hz * 3.0f, 0.15f), 1.1f);
    Signal sub = Tone(Wave::Sine, curve::Const(hz), length);
    return saw.Scale(0.6f).Mix(sub).Shape(curve::Swell(0.004f, 0.05f, length));
}

Signal Pluck(float hz, float seconds) {
    const float length = seconds + 0.3f;
    // The 0.3% detune makes the two waves drift slowly against each other, 1.3 times a second at
    // 440 Hz.
    Signal square = Tone(Wave::Square, curve::Const(hz * 1.003f), length);
    Signal saw = Tone(Wave::Saw, curve::Const(hz), length);
    saw.Mix(square, 0.0f, 0.5f);
    saw.LowPass(curve::Glide(hz * 12.0f, hz * 1.5f, 0.25f), 1.0f);
    return saw.Shape(curve::Hit(0.003f, 0.18f));
}

Signal Pad(float hz, float seconds) {
    const float length = seconds + 0.4f;
    Signal pad(length);
    for (float detune : {0.994f, 1.0f, 1.006f}) pad.Mix(Tone(Wave::Saw, curve::Const(hz * detune), length));
    pad.LowPass(curve::Const(hz * 4.0f), 0.6f);
    return pad.Shape(curve::Swell(0.25f, 0.4f, length));
}

Signal Lead(float hz, float seconds) {
    const float length = seconds + 0.12f;
    const Curve pitch = curve::Vibrato(curve::Const(hz), 5.5f, 0.006f);
    Signal lead = Tone(Wave::Triangle, pitch, length);
    // Built from the same pitch curve, so the overtone stays an exact octave above through the
    // vibrato.
    lead.Mix(Tone(Wave::Sine, [pitch](float t) { return 2.0f * pitch(t); }, length), 0.0f, 0.25f);
    // With an attack of 0 the rising branch of Hit is not reached for t >= 0, so nothing divides
    // by zero.
    return lead.Shape(curve::Times(curve::Swell(0.01f, 0.1f, length), curve::Hit(0.0f, 0.9f)));
}

Signal Bell(float hz, float seconds) {
    const float length = seconds + 0.6f;
    Signal bell = Fm(curve::Const(hz), 3.5f, curve::Hit(0.0f, 0.15f), length);
    bell.Mix(Tone(Wave::Sine, curve::Const(hz * 2.0f), length), 0.0f, 0.2f);
    return bell.Shape(curve::Hit(0.002f, 0.3f));
}

Signal Brass(float hz, float seconds) {
    const float length = seconds + 0.15f;
    const Curve pitch = curve::Vibrato(curve::Const(hz), 5.0f, 0.004f);
    Signal brass = Tone(Wave::Saw, pitch, length);
    brass.Mix(Tone(Wave::Saw, [pitch](float t) { return pitch(t) * 1.004f; }, length), 0.0f, 0.7f);
    // The lips open with the breath: brightness follows loudness.
    brass.LowPass(curve::Glide(hz * 1.5f, hz * 6.0f, 0.08f), 0.9f);
    return brass.Shape(curve::Swell(0.03f, 0.12f, length));
}

}  // namespace kv::instrument
