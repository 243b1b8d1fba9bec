/*
 * Checks the lookup from language tag to country code, where a region suffix or upper case is
 * accepted.
 */
#include "state/CountryCodes.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CountryCodesTest, LanguagesMapToTheGamesOwnCodes) {
    struct Case {
        const char* language;
        const char* code;
    };
    // Unknown and empty tags give the text "Null", not an empty string.
    for (const Case& c : {Case{"en", "US"}, Case{"ja", "JP"}, Case{"zh", "CN"}, Case{"zh_TW", "CN"},
                          Case{"pt-BR", "PT"}, Case{"cs", "HK"}, Case{"el", "JR"}, Case{"DE", "DE"},
                          Case{"ar", "SA"}, Case{"xx", "Null"}, Case{"", "Null"}}) {
        EXPECT_EQ(CountryCodes::ToCountryCode(c.language), c.code) << c.language;
    }
}

}  // namespace
}  // namespace kv
