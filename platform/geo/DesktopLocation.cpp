/*
 * Start settles at once, without passing through Initializing; without a position, LastPosition
 * gives 0, 0.
 */
#include "platform/geo/DesktopLocation.h"

namespace kv {

void DesktopLocation::Start() { status_ = position_ ? LocationStatus::Running : LocationStatus::Failed; }

GeoPosition DesktopLocation::LastPosition() const { return position_.value_or(GeoPosition{}); }

}  // namespace kv
