/*
 * Holds the timing rules as static functions without state of their own: callers keep the elapsed
 * times and pass them in by reference or pointer, and the functions advance them by dt.
 */
#include "run/PowerUpTimers.h"

#include "state/Modules.h"

namespace kv {

namespace {

using I = TypeItems;

constexpr I kByJetpack[] = {I::hoverbike};
constexpr I kByHoverbike[] = {I::jetpack};
constexpr I kFlights[] = {I::jetpack, I::hoverbike};
constexpr I kByBonusRoad[] = {I::hoverboard, I::sneaker, I::magnet, I::xpoint, I::jetpack, I::hoverbike};

}  // namespace

// The spans view constant arrays that live as long as the program, so callers may keep them.
std::span<const TypeItems> PowerUpTimers::EndedBy(TypeItems taken) {
    switch (taken) {
        case I::jetpack: return kByJetpack;
        case I::hoverbike: return kByHoverbike;
        case I::trampoline:
        case I::balloon: return kFlights;
        case I::roadBonus: return kByBonusRoad;
        default: return {};
    }
}

bool PowerUpTimers::KeepsHeroUp(TypeItems item) { return item == I::jetpack || item == I::hoverbike; }

bool PowerUpTimers::Counts(TypeItems item, bool playing, bool flightActive) {
    if (KeepsHeroUp(item)) return true;
    return playing && !flightActive;
}

// The step that crosses the limit still returns false: with limit 0.1 and dt 0.04, three calls
// count up to 0.12 and the fourth returns true. RideOver adds first, so its third call is already
// true.
bool PowerUpTimers::Hold(float& elapsed, float limit, float dt) {
    if (elapsed >= limit) return true;
    elapsed += dt;
    return false;
}

PowerUpTimers::TopHold PowerUpTimers::TopHoldFor(bool trampoline, bool sneakers) {
    if (trampoline) return TopHold::trampoline;
    return sneakers ? TopHold::sneakers : TopHold::normal;
}

bool PowerUpTimers::HoldAtTop(TopHold kind, Clock trampoline, Clock sneakers, Clock normal, float dt) {
    if (kind == TopHold::trampoline && !Hold(*trampoline.elapsed, trampoline.limit, dt)) return false;
    if (kind == TopHold::sneakers && !Hold(*sneakers.elapsed, sneakers.limit, dt)) return false;
    return Hold(*normal.elapsed, normal.limit, dt);
}

bool PowerUpTimers::RideOver(float& ridden, float limit, float dt) {
    ridden += dt;
    return ridden >= limit;
}

}  // namespace kv
