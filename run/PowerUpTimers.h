#pragma once
#include <cstdint>
#include <span>

namespace kv {

enum class TypeItems : int32_t;

// The hero's power-up timing rules, in plain values: which running timers a new power-up ends,
// which timers run down while the run is held, and the holds at the top of a jump and up with
// the balloon that the hero counts in frame time (so a paused game, at time scale 0, holds them).
class PowerUpTimers {
public:
    // The on-screen timers a newly taken power-up ends, in the order they are ended: the flights
    // do not stack with one another, the balloon ends them, and the bonus road is run bare.
    static std::span<const TypeItems> EndedBy(TypeItems taken);

    // The jetpack and the hoverbike keep the hero up as long as their timer is shown.
    static bool KeepsHeroUp(TypeItems item);
    // Whether a timer counts this step: flights always run down; the rest wait while a flight
    // runs or the run is not in play.
    static bool Counts(TypeItems item, bool playing, bool flightActive);

    // A hold of `limit` seconds: true once it is over, else this frame's time is counted.
    static bool Hold(float& elapsed, float limit, float dt);

    // The hold at the top of a jump: the trampoline's or else the sneakers' own hold first, then
    // the normal one; each counts only once the one before it is over.
    enum class TopHold { normal, trampoline, sneakers };
    static TopHold TopHoldFor(bool trampoline, bool sneakers);
    struct Clock {
        float* elapsed;
        float limit;
    };
    // True once every hold of the kind is over.
    static bool HoldAtTop(TopHold kind, Clock trampoline, Clock sneakers, Clock normal, float dt);

    // The balloon ride: the time at the balloon's height counts up; true once it reached `limit`.
    static bool RideOver(float& ridden, float limit, float dt);
};

}  // namespace kv
