/*
 * Finds a country code by cutting any region suffix off the language, lowercasing the rest and
 * looking it up in a fixed map. A code without an entry yields the text "Null", not an empty
 * string.
 */
#include "state/CountryCodes.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kv {
namespace {

// Codes exactly as stored, including those that are not the usual country of the language.
const std::map<std::string, std::string>& Table() {
    static const std::map<std::string, std::string> table = {
        {"af", "ZA"}, {"ar", "SA"}, {"eu", "US"}, {"be", "BY"}, {"bg", "BJ"}, {"ca", "ES"},
        {"zh", "CN"}, {"cs", "HK"}, {"da", "DK"}, {"nl", "BE"}, {"en", "US"}, {"et", "EE"},
        {"lv", "LV"}, {"vi", "VN"}, {"fo", "FU"}, {"fi", "FI"}, {"fr", "FR"}, {"de", "DE"},
        {"el", "JR"}, {"he", "IL"}, {"iw", "IL"}, {"hu", "HU"}, {"is", "IS"}, {"id", "ID"},
        {"in", "ID"}, {"it", "IT"}, {"ja", "JP"}, {"ko", "KR"}, {"lt", "LT"}, {"no", "NO"},
        {"nb", "NO"}, {"nn", "NO"}, {"pl", "PL"}, {"pt", "PT"}, {"ro", "RO"}, {"ru", "RU"},
        {"sh", "SP"}, {"sr", "SP"}, {"hr", "SP"}, {"bs", "SP"}, {"sk", "SK"}, {"sl", "SI"},
        {"es", "ES"}, {"sv", "SE"}, {"th", "TH"}, {"tr", "TR"}, {"uk", "UA"},
    };
    return table;
}

}  // namespace

std::string CountryCodes::ToCountryCode(const std::string& language) {
    // Without a separator find_first_of returns npos and substr keeps the whole text, so "pt-BR",
    // "pt_BR" and "pt" all become "pt" and give "PT".
    std::string code = language.substr(0, language.find_first_of("-_"));
    // The keys are lowercase. The lambda takes unsigned char because tolower is undefined for
    // negative values.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto it = Table().find(code);
    return it == Table().end() ? "Null" : it->second;
}

}  // namespace kv
