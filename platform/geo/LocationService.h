#pragma once
#include <memory>
#include <optional>

#include "platform/geo/LocationProvider.h"

namespace kv {

// The device location the game asks for. It forwards to the platform's provider; by default the
// desktop one without a position, so the location reads as not allowed.
class LocationService {
public:
    static bool IsEnabledByUser();
    static void Start();
    static LocationStatus Status();
    static GeoPosition LastPosition();
    static void Stop();

    // The position setting of the desktop provider; nothing makes the location unavailable.
    static void UseDesktopPosition(std::optional<GeoPosition> position);
    static void SetProvider(std::unique_ptr<LocationProvider> provider);
};

}  // namespace kv
