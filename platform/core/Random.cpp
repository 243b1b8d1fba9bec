/*
 * Supplies random numbers from two separate generators, one for the game and one for cosmetic
 * draws, so that neither advances the other. InitState seeds both; without it each starts from
 * random_device.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace kv {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

namespace {
std::mt19937_64& CosmeticEngine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

float Closed(std::mt19937_64& engine, float low, float high) {
    if (high < low) std::swap(low, high);
    // Draw over the closed interval: 24 random bits scaled so both ends can come out.
    const uint64_t bits = engine() >> 40;
    // The divisor is the largest 24-bit value, so bits of 0 give exactly 0 and all ones give
    // exactly 1.
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return low + (high - low) * t;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Engine().seed(seed);
    CosmeticEngine().seed(seed ^ 0x9e3779b97f4a7c15ull);
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // The distribution includes both ends, hence high - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(low, high - 1);
    return d(Engine());
}

float Random::Range(float low, float high) { return Closed(Engine(), low, high); }

float Random::CosmeticRange(float low, float high) { return Closed(CosmeticEngine(), low, high); }

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace kv
