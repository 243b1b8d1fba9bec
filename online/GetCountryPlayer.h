#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/geo/GeoPosition.h"

namespace kv {

// Decides the player's country code once per start: the device language's code when nothing
// usable is stored, then, where the player allows the location, the country a reverse-geocoding
// service finds for the position.
class GetCountryPlayer final : public Component {
    KV_COMPONENT(GetCountryPlayer)
public:
    static constexpr const char* kCodeCountryKey = "CodeCountry";
    static constexpr int kMaxLocationWaits = 20;

    std::string nameVarCodeCountry = kCodeCountryKey;
    std::string geocodingAddress;

    GetCountryPlayer();

    // The game's table code of a system language; "Null" for a language outside it.
    static std::string ToCountryCode(const std::string& language);
    // The stored code as the score service takes it: "Null" when none is stored.
    static std::string SavedCode();
    // Two ASCII letters: what the score service files a player under.
    static bool IsCountryCode(std::string_view code);
    // The service address with "latlng=<lat>,<lng>&sensor=true" added to its query.
    static std::string GeocodingUrl(const std::string& address, const GeoPosition& position);

    void Start() override;

private:
    Routine LookUpCountry();
    Routine RequestCountry(GeoPosition position);
};

}  // namespace kv
