#pragma once
#include <algorithm>
#include <cmath>
#include <functional>

namespace kv {

// A value over time (seconds): a frequency glide, an amplitude envelope, a filter sweep.
using Curve = std::function<float(float)>;

namespace curve {

inline Curve Const(float v) {
    return [v](float) { return v; };
}

// From `from` to `to` in `seconds`, then holds.
inline Curve Line(float from, float to, float seconds) {
    return [=](float t) { return from + (to - from) * std::clamp(t / seconds, 0.0f, 1.0f); };
}

// An exponential glide (even steps in pitch), then holds; both ends must be positive.
inline Curve Glide(float from, float to, float seconds) {
    return [=](float t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0f, 1.0f)); };
}

// A struck sound: a short linear rise, then an exponential fall with time constant `decay`.
inline Curve Hit(float attack, float decay) {
    return [=](float t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}

// Rises over `attack`, holds, and falls to zero over `release` before `length`.
inline Curve Swell(float attack, float release, float length) {
    return [=](float t) {
        const float rise = attack > 0.0f ? t / attack : 1.0f;
        const float fall = release > 0.0f ? (length - t) / release : 1.0f;
        return std::clamp(std::min(rise, fall), 0.0f, 1.0f);
    };
}

// A smooth bump peaking at `peak` seconds: a whoosh passing by.
inline Curve Bump(float peak, float length) {
    return [=](float t) {
        const float x = t < peak ? t / peak : 1.0f - (t - peak) / (length - peak);
        const float c = std::clamp(x, 0.0f, 1.0f);
        return c * c * (3.0f - 2.0f * c);
    };
}

// `base` wobbling by `depth` (a fraction) `rate` times a second.
inline Curve Vibrato(Curve base, float rate, float depth) {
    return [=](float t) { return base(t) * (1.0f + depth * std::sin(6.2831853f * rate * t)); };
}

inline Curve Times(Curve a, Curve b) {
    return [=](float t) { return a(t) * b(t); };
}

}  // namespace curve
}  // namespace kv
