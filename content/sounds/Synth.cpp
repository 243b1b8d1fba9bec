/*
 * Fills sample buffers for the sound bank. Each generator allocates a Signal for the requested
 * seconds and walks it sample by sample, keeping its running phase or noise state in locals, so
 * calls share nothing. Tone passes its phase, counted in cycles from 0 to 1, to Sample, which
 * applies the Blep correction to saw and square.
 */
#include "content/sounds/Synth.h"

#include <cmath>

namespace kv::synth {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Polynomial band-limited step: smooths the jump of a saw or square over one sample either side.
float Blep(float phase, float step) {
    // With t running from 0, the correction starts at -1 just after the wrap and reaches +1 just
    // before it, so a saw meets at 0 from both sides.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Sample(Wave wave, float phase, float step) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f - Blep(phase, step);
        case Wave::Square: {
            const float half = std::fmod(phase + 0.5f, 1.0f);
            // The square jumps twice per cycle, so the fall at phase 0.5 gets its own correction,
            // taken half a cycle away and with the opposite sign.
            return (phase < 0.5f ? 1.0f : -1.0f) + Blep(phase, step) - Blep(half, step);
        }
    }
    return 0.0f;
}

}  // namespace

Signal Tone(Wave wave, const Curve& hz, float seconds) {
    Signal out(seconds);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        // The cap of half a cycle keeps phase below 1.5, so one subtraction is enough to wrap it.
        const float step = std::min(0.5f, hz(static_cast<float>(i) / Signal::kRate) / Signal::kRate);
        out[i] = Sample(wave, phase, step);
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return out;
}

Signal Fm(const Curve& hz, float ratio, const Curve& index, float seconds) {
    Signal out(seconds);
    float carrier = 0.0f, modulator = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Signal::kRate;
        const float step = hz(t) / Signal::kRate;
        out[i] = std::sin(kTwoPi * carrier + index(t) * std::sin(kTwoPi * modulator));
        carrier += step;
        carrier -= std::floor(carrier);
        modulator += step * ratio;
        modulator -= std::floor(modulator);
    }
    return out;
}

Signal Noise(float seconds, uint32_t seed) {
    Signal out(seconds);
    // Xorshift never leaves a zero state, so seed 0 is replaced by a fixed nonzero one.
    uint32_t state = seed ? seed : 0x9E3779B9u;
    for (size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    return out;
}

// Twelve notes double the frequency: note 81 gives 440 * 2 = 880 Hz.
float NoteHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace kv::synth
