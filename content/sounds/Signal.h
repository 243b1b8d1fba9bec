#pragma once
#include <cstddef>
#include <vector>

#include "content/sounds/Curve.h"

namespace kv {

// A mono sound being made: float samples at the bank's rate, with the mixing, filtering and
// shaping steps the sound recipes chain together.
class Signal {
public:
    static constexpr int kRate = 22050;

    explicit Signal(float seconds);

    size_t size() const { return samples_.size(); }
    float seconds() const { return static_cast<float>(size()) / kRate; }
    float& operator[](size_t i) { return samples_[i]; }
    float operator[](size_t i) const { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds `other` starting `at` seconds in; what runs past the end is dropped.
    Signal& Mix(const Signal& other, float at = 0.0f, float gain = 1.0f);
    // The same, but what runs past the end comes round to the start, so a loop joins seamlessly.
    Signal& MixWrapped(const Signal& other, float at, float gain = 1.0f);
    Signal& Shape(const Curve& amplitude);
    Signal& Scale(float gain);
    Signal& LowPass(const Curve& cutoffHz, float q = 0.707f);
    Signal& HighPass(const Curve& cutoffHz, float q = 0.707f);
    Signal& BandPass(const Curve& centreHz, float q);
    // Repeats fading by `feedback` every `delay` seconds; `wrap` keeps a loop seamless.
    Signal& Echo(float delay, float feedback, float mix, bool wrap = false);
    // A soft, warm clip; `drive` above 1 adds grit.
    Signal& Saturate(float drive);
    Signal& FadeEdges(float in, float out);
    float Peak() const;

private:
    enum class Band { Low, High, Pass };
    Signal& Filter(Band band, const Curve& cutoffHz, float q);

    std::vector<float> samples_;
};

}  // namespace kv
