#pragma once
#include <cstdint>
#include <random>

namespace kv {

// The one random source of the game. Integer draws are uniform over [low, high), float draws over
// [low, high]. Seeded for headless runs so a scenario replays exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [low, high); returns low when high <= low.
    static int Range(int low, int high);
    // Float in [low, high]; the bounds may come in either order.
    static float Range(float low, float high);
    // Float in [0, 1].
    static float Value();
    static std::mt19937_64& Engine();

    // Draws for looks only (a lamp's timing, an idle nudge): a stream of their own, seeded with the
    // game's, so adding or moving a decoration never shifts the game's own sequence.
    static float CosmeticRange(float low, float high);
};

}  // namespace kv
