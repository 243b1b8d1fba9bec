#pragma once

namespace kv {

// Fills the terrain pool while the loading screen runs; the loader shows its progress.
class PoolFiller {
public:
    virtual ~PoolFiller() = default;
    virtual void CallStart() = 0;
    // Fill fraction, 0 to 1.
    virtual float GetPercent() const = 0;
};

}  // namespace kv
