#include "platform/core/Random.h"

#include <cmath>

namespace kv {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int low, int high) {
    if (high <= low) return low;
    std::uniform_int_distribution<int> d(low, high - 1);
    return d(Engine());
}

float Random::Range(float low, float high) {
    if (high < low) std::swap(low, high);
    // Draw over the closed interval: 24 random bits scaled so both ends can come out.
    const uint64_t bits = Engine()() >> 40;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return low + (high - low) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace kv
