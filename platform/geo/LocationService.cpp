/*
 * The static calls forward to a single owned provider, which is created on first use and can be
 * replaced at run time.
 */
#include "platform/geo/LocationService.h"

#include "platform/geo/DesktopLocation.h"

namespace kv {
namespace {

std::unique_ptr<LocationProvider>& Provider() {
    static std::unique_ptr<LocationProvider> provider = std::make_unique<DesktopLocation>();
    return provider;
}

}  // namespace

bool LocationService::IsEnabledByUser() { return Provider()->IsEnabledByUser(); }
void LocationService::Start() { Provider()->Start(); }
LocationStatus LocationService::Status() { return Provider()->Status(); }
GeoPosition LocationService::LastPosition() { return Provider()->LastPosition(); }
void LocationService::Stop() { Provider()->Stop(); }

void LocationService::UseDesktopPosition(std::optional<GeoPosition> position) {
    // The new provider begins as Stopped, so Start must be called again after the position
    // changes.
    SetProvider(std::make_unique<DesktopLocation>(position));
}

void LocationService::SetProvider(std::unique_ptr<LocationProvider> provider) {
    // Null restores the default desktop provider, so the forwarding calls always have a target.
    // The previous provider is destroyed here.
    Provider() = provider ? std::move(provider) : std::make_unique<DesktopLocation>();
}

}  // namespace kv
