/*
 * Keeps one set of addresses for the whole process and checks each new value before it replaces an
 * old one. The setters and LoadFile share the same parsers, so the command line and the settings
 * file obey the same rules for services and relay. LoadFile gathers its changes in a copy and
 * installs them together at the end. No lock guards the shared set, so change it before other
 * threads read it.
 */
#include "state/GameSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kv {
namespace {

// The initial values are the built-in defaults that Reset restores. relayHost and relayPort repeat
// kDefaultRelay split into its two parts, so a change to one has to be made in the other.
struct Addresses {
    std::string services{GameSettings::kDefaultServices};
    std::string relayHost = "127.0.0.1";
    uint16_t relayPort = 5055;
    std::string geocoding;
    std::optional<GeoPosition> position;
};

// Function-local so that the static defaults of Modules can read it during static start-up.
Addresses& Current() {
    static Addresses addresses;
    return addresses;
}

bool ParseServices(std::string_view url, std::string* out, std::string* error) {
    const bool scheme = url.starts_with("http://") || url.starts_with("https://");
    const std::string_view rest = url.substr(url.find("//") == std::string_view::npos ? 0 : url.find("//") + 2);
    if (!scheme || rest.empty() || rest.front() == '/') {
        *error = "the services address must look like http://host:port, not \"" + std::string(url) + "\"";
        return false;
    }
    // The cast keeps bytes above 127 from turning negative and counting as control characters
    // where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\') {
            *error = "the services address has a space or a control character";
            return false;
        }
    std::string clean(url);
    while (clean.ends_with('/')) clean.pop_back();
    *out = std::move(clean);
    return true;
}

bool ParseRelay(std::string_view hostPort, std::string* host, uint16_t* port, std::string* error) {
    const size_t colon = hostPort.rfind(':');
    const std::string_view h = colon == std::string_view::npos ? std::string_view{} : hostPort.substr(0, colon);
    const std::string_view p = colon == std::string_view::npos ? std::string_view{} : hostPort.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
    // from_chars stops at the first non-digit, so comparing end with the end of the text is what
    // refuses "5055x". It takes no sign or leading space, and reports a number too large for
    // unsigned through ec.
    if (h.empty() || p.empty() || ec != std::errc{} || end != p.data() + p.size() || value == 0 || value > 65535 ||
        h.find_first_of(" \t/") != std::string_view::npos) {
        *error = "the relay address must look like host:port, not \"" + std::string(hostPort) + "\"";
        return false;
    }
    *host = std::string(h);
    *port = static_cast<uint16_t>(value);
    return true;
}

bool ParsePosition(const nlohmann::json& j, std::optional<GeoPosition>* out, std::string* error) {
    const auto lat = j.is_object() ? j.find("latitude") : j.end();
    const auto lng = j.is_object() ? j.find("longitude") : j.end();
    // The order of the tests matters: the iterators are used only once both keys are known to
    // exist, and get<double> runs only on numbers, as it would throw on another type.
    if (!j.is_object() || lat == j.end() || lng == j.end() || !lat->is_number() || !lng->is_number() ||
        std::abs(lat->get<double>()) > 90.0 || std::abs(lng->get<double>()) > 180.0) {
        *error = "\"location\" must be {\"latitude\": -90..90, \"longitude\": -180..180}";
        return false;
    }
    *out = GeoPosition{lat->get<double>(), lng->get<double>()};
    return true;
}

}  // namespace

const std::string& GameSettings::GeocodingAddress() { return Current().geocoding; }
const std::optional<GeoPosition>& GameSettings::DevicePosition() { return Current().position; }

// The references returned by these getters point into the live set, so a later setter, LoadFile or
// Reset changes the text behind them. Copy the value to keep it.
const std::string& GameSettings::ServicesAddress() { return Current().services; }
const std::string& GameSettings::RelayHost() { return Current().relayHost; }
uint16_t GameSettings::RelayPort() { return Current().relayPort; }

bool GameSettings::SetServicesAddress(std::string_view url, std::string* error) {
    return ParseServices(url, &Current().services, error);
}

bool GameSettings::SetRelay(std::string_view hostPort, std::string* error) {
    return ParseRelay(hostPort, &Current().relayHost, &Current().relayPort, error);
}

bool GameSettings::LoadFile(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    // When file_size fails it returns the largest possible value, so a file of unknown size is
    // refused along with those above 65536 bytes.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > 64 * 1024) {
        *error = file.string() + " is not a settings file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error gives a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        *error = file.string() + " is not a JSON object";
        return false;
    }
    // Starting from the current values means that a key absent from the file keeps its present
    // setting and does not fall back to the default.
    Addresses next = Current();
    std::string why;
    if (auto it = json.find("services"); it != json.end())
        if (!it->is_string() || !ParseServices(it->get<std::string>(), &next.services, &why)) {
            *error = file.string() + ": " + (why.empty() ? "\"services\" must be a text" : why);
            return false;
        }
    if (auto it = json.find("relay"); it != json.end())
        if (!it->is_string() || !ParseRelay(it->get<std::string>(), &next.relayHost, &next.relayPort, &why)) {
            *error = file.string() + ": " + (why.empty() ? "\"relay\" must be a text" : why);
            return false;
        }
    if (auto it = json.find("geocoding"); it != json.end()) {
        std::string url;
        if (!it->is_string() || !ParseServices(it->get<std::string>(), &url, &why)) {
            *error = file.string() + ": \"geocoding\" must be an http(s) address";
            return false;
        }
        // The parse above serves only as a check: the address is kept as written, including a
        // trailing "/".
        next.geocoding = it->get<std::string>();
    }
    if (auto it = json.find("location"); it != json.end())
        if (!ParsePosition(*it, &next.position, &why)) {
            *error = file.string() + ": " + why;
            return false;
        }
    // Reached only when each key present was accepted, so a good "services" beside a bad "relay"
    // changes neither.
    Current() = std::move(next);
    return true;
}

void GameSettings::Reset() { Current() = Addresses{}; }

std::string GameSettings::ServiceUrl(std::string_view path) { return Current().services + std::string(path); }

std::string GameSettings::StorePageAddress() { return Current().services + "/app/"; }

}  // namespace kv
