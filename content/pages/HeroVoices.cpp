/*
 * Synthesises the heroes' preview motifs in code, without sound files. Each voice function
 * composes a Signal, mostly through Tune, and Render levels it and converts it to a 16-bit mono
 * clip. All keeps the finished clips for the rest of the run.
 */
#include "content/pages/HeroVoices.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/sounds/Instruments.h"
#include "content/sounds/Synth.h"
#include "platform/audio/AudioClip.h"

namespace kv {
namespace {

using synth::NoteHz;

// Starts a note every step seconds, so notes overlap when length is greater than step. The buffer
// is one step longer than needed: four notes at 0.09 with length 0.35 give 0.71 s, while the last
// note ends at 0.62.
Signal Tune(Signal (*voice)(float, float), std::initializer_list<float> notes, float step, float length, float gain) {
    Signal s(step * static_cast<float>(notes.size()) + length);
    float at = 0.0f;
    for (float note : notes) {
        s.Mix(voice(NoteHz(note), length), at, gain);
        at += step;
    }
    return s;
}

Signal Skater() { return Tune(instrument::Pluck, {64, 67, 71, 76}, 0.09f, 0.35f, 0.5f).Echo(0.12f, 0.2f, 0.25f); }
Signal Dancer() { return Tune(instrument::Bell, {84, 88, 91, 96, 91}, 0.07f, 0.45f, 0.4f); }
Signal Punk() { return Tune(instrument::Brass, {55, 55, 62}, 0.12f, 0.18f, 0.5f).Saturate(1.6f); }
Signal Cool() { return Tune(instrument::Lead, {69, 72, 76, 74}, 0.1f, 0.25f, 0.45f).Echo(0.1f, 0.3f, 0.3f); }

// The fifth bleep starts at 0.44 s and ends at 0.52, inside the 0.7 s buffer.
Signal Robot() {
    Signal s(0.7f);
    float at = 0.0f;
    for (float note : {84.0f, 79.0f, 88.0f, 76.0f, 91.0f}) {
        Signal bleep = synth::Tone(synth::Wave::Square, curve::Const(NoteHz(note)), 0.08f);
        bleep.Shape(curve::Swell(0.004f, 0.02f, 0.08f));
        s.Mix(bleep, at, 0.3f);
        at += 0.11f;
    }
    return s;
}

Signal Alien() {
    Signal s = synth::Fm(curve::Glide(NoteHz(60), NoteHz(84), 0.6f), 1.41f, curve::Line(4.0f, 0.5f, 0.7f), 0.75f);
    return s.Shape(curve::Swell(0.05f, 0.2f, 0.75f)).Echo(0.09f, 0.35f, 0.35f);
}

Signal Big() { return Tune(instrument::Bass, {40, 47, 52}, 0.15f, 0.3f, 0.6f).Saturate(1.3f); }

std::shared_ptr<AudioClip> Render(const std::string& name, Signal s) {
    s.FadeEdges(0.002f, 0.02f);
    const float peak = s.Peak();
    // Brings every motif to the same peak: the loudest sample becomes about 26214, within the
    // int16 range. A silent signal gets gain 0, which avoids dividing by zero.
    const float gain = peak > 0.0f ? 0.8f / peak : 0.0f;
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(32767.0f * gain * s[i]));
    return AudioClip::Create(name, 1, Signal::kRate, std::move(pcm));
}

}  // namespace

const std::vector<std::shared_ptr<AudioClip>>& HeroVoices::All() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = {
        Render("HeroVoice001", Skater()), Render("HeroVoice002", Dancer()), Render("HeroVoice003", Punk()),
        Render("HeroVoice004", Cool()),   Render("HeroVoice005", Robot()),  Render("HeroVoice006", Alien()),
        Render("HeroVoice007", Big()),
    };
    return clips;
}

}  // namespace kv
