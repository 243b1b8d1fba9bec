#pragma once
#include <optional>

#include "platform/geo/LocationProvider.h"

namespace kv {

// A desktop has no location sensor: the position is the one given in the settings, and without
// one the location reads as not allowed.
class DesktopLocation final : public LocationProvider {
public:
    explicit DesktopLocation(std::optional<GeoPosition> position = std::nullopt) : position_(position) {}

    bool IsEnabledByUser() const override { return position_.has_value(); }
    void Start() override;
    LocationStatus Status() const override { return status_; }
    GeoPosition LastPosition() const override;
    void Stop() override { status_ = LocationStatus::Stopped; }

private:
    std::optional<GeoPosition> position_;
    LocationStatus status_ = LocationStatus::Stopped;
};

}  // namespace kv
