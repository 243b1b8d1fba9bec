#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Reads a reverse-geocoding XML answer: its first "status" element and the "address_component"
// children of its first "result" element, each with "short_name" and "type" children.
class ReverseGeocodeAnswer {
public:
    // The "short_name" of the first component typed "country", when the status is "OK". Nothing
    // for a malformed document, another status or no country component.
    static std::optional<std::string> CountryCode(std::string_view xml);
};

}  // namespace kv
