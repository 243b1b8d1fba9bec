#pragma once

namespace kv {

// What the hero's ground probes ask of the track pieces they hit. The barrier and bonus-road
// behaviours implement these; the hero finds them with GetComponent.

// A barrier: vanishing ones do not count as ground for the resume point.
class BarrierGroundHook {
public:
    virtual ~BarrierGroundHook() = default;
    virtual bool NeverDestroy() const = 0;
};

// A bonus-road piece that drops away under the hero.
class BonusRoadDropHook {
public:
    virtual ~BonusRoadDropHook() = default;
    virtual bool DropStarted() const = 0;
};

}  // namespace kv
