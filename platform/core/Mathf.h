/*
 * Stateless scalar helpers for rounding, clamping, interpolation and wrapping. Lerp, InverseLerp
 * and SmoothStep limit their factor through Clamp01, whereas LerpUnclamped extrapolates.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kv {

// Scalar helpers with the game's rounding convention: nearest integer, halves to even.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static float Round(float v) { return std::nearbyint(v); }  // default FE_TONEAREST: halves to even
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself within one step prevents overshoot and lets callers compare
        // for arrival exactly.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The curve 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float v) { return std::fabs(v); }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude, about 0.001 at 1000. The Epsilon term
        // keeps it above zero when both values are 0, where the strict comparison would otherwise
        // fail.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Wraps v into [0, length).
    static float Repeat(float v, float length) { return Clamp(v - std::floor(v / length) * length, 0.0f, length); }
    static float PingPong(float v, float length) {
        // One period is there and back: with length 5, v = 7 stays 7 in [0, 10] and comes out as 5
        // - |7 - 5| = 3.
        v = Repeat(v, length * 2.0f);
        return length - std::fabs(v - length);
    }
};

}  // namespace kv
