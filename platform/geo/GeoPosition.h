#pragma once

namespace kv {

// A position on the globe in decimal degrees.
struct GeoPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

}  // namespace kv
