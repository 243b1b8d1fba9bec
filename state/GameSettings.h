#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geo/GeoPosition.h"

namespace kv {

// Addresses the game reaches. The defaults are the services the play script starts locally; a
// "settings.json" in the data folder or the command line moves them elsewhere.
class GameSettings {
public:
    static constexpr std::string_view kDefaultServices = "http://127.0.0.1:8080";
    static constexpr std::string_view kDefaultRelay = "127.0.0.1:5055";
    static constexpr std::string_view kApplicationIdentifier = "com.karvolin.runner";
    static constexpr const char* kFileName = "settings.json";

    // Base address of the score service and the back-end API, without a trailing "/".
    static const std::string& ServicesAddress();
    static const std::string& RelayHost();
    static uint16_t RelayPort();

    // False with a reason, and nothing changed, when the text is not an http(s) address.
    static bool SetServicesAddress(std::string_view url, std::string* error);
    // "host:port"; false with a reason, and nothing changed, when it does not parse.
    static bool SetRelay(std::string_view hostPort, std::string* error);
    // The reverse-geocoding service that names the player's country ("" when none), and the
    // desktop's position (none: the location reads as not allowed).
    static const std::string& GeocodingAddress();
    static const std::optional<GeoPosition>& DevicePosition();

    // Reads the folder's settings file when there is one: {"services": URL, "relay": "host:port",
    // "geocoding": URL, "location": {"latitude": deg, "longitude": deg}}.
    // A missing file is no error; a damaged one is, and leaves every setting as it was.
    static bool LoadFile(const std::filesystem::path& folder, std::string* error);
    // Back to the built-in addresses (tests).
    static void Reset();

    // The service address joined with an absolute path ("/PostScoreKV.php").
    static std::string ServiceUrl(std::string_view path);
    static std::string StorePageAddress();
};

}  // namespace kv
