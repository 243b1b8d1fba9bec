/*
 * Splits "HOST:PORT" at the last colon and writes the result only when both halves are acceptable.
 */
#include "services/relay/Endpoint.h"

#include <charconv>

namespace kv::relay {

bool Endpoint::Parse(const std::string& text, Endpoint* out, std::string* error) {
    // The last colon separates the port, so "::1:80" gives host "::1" and port 80.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        *error = "expected HOST:PORT, got '" + text + "'";
        return false;
    }
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    unsigned port = 0;
    auto [end, ec] = std::from_chars(first, last, port);
    // Requiring end == last refuses trailing text such as "80x"; a number too large for unsigned
    // fails through ec.
    if (first == last || ec != std::errc() || end != last || port > 65535) {
        *error = "port must be a number from 0 to 65535 in '" + text + "'";
        return false;
    }
    out->host = text.substr(0, colon);
    out->port = static_cast<uint16_t>(port);
    return true;
}

}  // namespace kv::relay
