#pragma once
#include <string>

namespace kv {

// The game's own table from a system language to a two-letter code (the country the score service
// files a player under, and the form language detection compares with the short language codes).
class CountryCodes {
public:
    // language: an ISO 639-1 code as the device reports it ("ja", "pt"); anything else gives "Null".
    static std::string ToCountryCode(const std::string& language);
};

}  // namespace kv
