#pragma once
#include "platform/geo/GeoPosition.h"

namespace kv {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

// One platform's source of the device position. The desktop one reads a position from the
// settings; a phone port adds its own.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    // Whether the player allows the game to read the position.
    virtual bool IsEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual LocationStatus Status() const = 0;
    // Meaningful while the status is Running.
    virtual GeoPosition LastPosition() const = 0;
    virtual void Stop() = 0;
};

}  // namespace kv
