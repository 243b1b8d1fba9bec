/*
 * Holds the sample buffer and the operations that rework it in place. Each step returns the same
 * object, so calls chain and run from left to right, and their order changes the sound. No step
 * resizes the buffer: its length is fixed at construction. Curves are read in seconds from the
 * buffer's own start, not from where it is later mixed.
 */
#include "content/sounds/Signal.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr float kPi = 3.14159265f;
}

// A negative length gives an empty signal, and fractions of a sample are dropped: 0.01 s is 220
// samples.
Signal::Signal(float seconds) : samples_(static_cast<size_t>(std::max(0.0f, seconds) * kRate)) {}

Signal& Signal::Mix(const Signal& other, float at, float gain) {
    const auto start = static_cast<size_t>(std::max(0.0f, at) * kRate);
    for (size_t i = 0; i < other.size() && start + i < size(); ++i) samples_[start + i] += gain * other[i];
    return *this;
}

Signal& Signal::MixWrapped(const Signal& other, float at, float gain) {
    if (samples_.empty()) return *this;
    // The empty check above also keeps this modulo from dividing by zero. A note longer than the
    // loop goes round more than once.
    size_t to = static_cast<size_t>(std::max(0.0f, at) * kRate) % size();
    for (size_t i = 0; i < other.size(); ++i) {
        samples_[to] += gain * other[i];
        if (++to == size()) to = 0;
    }
    return *this;
}

Signal& Signal::Shape(const Curve& amplitude) {
    for (size_t i = 0; i < size(); ++i) samples_[i] *= amplitude(static_cast<float>(i) / kRate);
    return *this;
}

Signal& Signal::Scale(float gain) {
    for (float& s : samples_) s *= gain;
    return *this;
}

Signal& Signal::LowPass(const Curve& cutoffHz, float q) { return Filter(Band::Low, cutoffHz, q); }
Signal& Signal::HighPass(const Curve& cutoffHz, float q) { return Filter(Band::High, cutoffHz, q); }
Signal& Signal::BandPass(const Curve& centreHz, float q) { return Filter(Band::Pass, centreHz, q); }

// A state-variable filter in trapezoidal form: stable while its cutoff sweeps. The cutoff is
// read every few samples, far faster than any sweep the recipes make.
Signal& Signal::Filter(Band band, const Curve& cutoffHz, float q) {
    // At 22050 samples a second this updates the coefficients about every 0.73 ms.
    constexpr size_t kControlStep = 16;
    const float k = 1.0f / std::max(q, 0.05f);
    float ic1 = 0.0f, ic2 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    for (size_t i = 0; i < size(); ++i) {
        if (i % kControlStep == 0) {
            // The upper limit, 9922.5 Hz, keeps the tangent below its pole at half the sample
            // rate.
            const float fc = std::clamp(cutoffHz(static_cast<float>(i) / kRate), 10.0f, 0.45f * kRate);
            const float g = std::tan(kPi * fc / kRate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v0 = samples_[i];
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        // v2 is the low band, v1 the middle, and the high band is what remains of the input. The
        // middle band is not normalised: its gain at the centre is about q, so a narrower
        // band-pass is also louder there.
        samples_[i] = band == Band::Low ? v2 : band == Band::Pass ? v1 : v0 - k * v1 - v2;
    }
    return *this;
}

Signal& Signal::Echo(float delay, float feedback, float mix, bool wrap) {
    const auto d = static_cast<size_t>(delay * kRate);
    // A delay that rounds to no samples, or reaches the whole length, leaves the signal as it was.
    if (d == 0 || d >= size()) return *this;
    std::vector<float> wet(size(), 0.0f);
    // Two passes round a loop let the echoes of its end reach its start.
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < size(); ++i) {
            const bool before = i < d;
            if (before && !wrap) continue;
            const size_t from = before ? i + size() - d : i - d;
            // The first repeat is already scaled by `feedback`: with feedback 0.3 and mix 0.25 the
            // echoes come at 0.075, then 0.0225. The second pass overwrites the first, so nothing
            // is counted twice.
            wet[i] = feedback * (samples_[from] + wet[from]);
        }
    for (size_t i = 0; i < size(); ++i) samples_[i] += mix * wet[i];
    return *this;
}

Signal& Signal::Saturate(float drive) {
    // Dividing by this keeps an input of 1 at 1, while 0.5 at drive 2 rises to 0.79. The drive
    // must not be zero.
    const float norm = std::tanh(drive);
    for (float& s : samples_) s = std::tanh(drive * s) / norm;
    return *this;
}

Signal& Signal::FadeEdges(float in, float out) {
    const auto n = static_cast<float>(size());
    const float inSamples = std::max(1.0f, in * kRate), outSamples = std::max(1.0f, out * kRate);
    for (size_t i = 0; i < size(); ++i) {
        const auto x = static_cast<float>(i);
        // The first and last samples become exactly zero.
        samples_[i] *= std::min({1.0f, x / inSamples, (n - 1.0f - x) / outSamples});
    }
    return *this;
}

float Signal::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace kv
