/*
 * Feeds small geocoding answers in XML to ReverseGeocodeAnswer::CountryCode and checks the country
 * code it reads, or that it reads none. Two helpers put the answers together, so a case states
 * only its status and the address components of the first result.
 */
#include "platform/geo/ReverseGeocodeAnswer.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The long name differs from the short one, as in "FR long" and "FR", so reading the wrong element
// fails the test. The second type, political, means a component can have more than one type.
std::string AddressComponent(const std::string& shortName, const std::string& type) {
    return "<address_component><long_name>" + shortName + " long</long_name><short_name>" + shortName +
           "</short_name><type>" + type + "</type><type>political</type></address_component>";
}

// A second result with the country DE follows every time. A reader that goes on past the first
// result would return DE where a case expects FR or nothing.
std::string GeocodeAnswer(const std::string& status, const std::string& components) {
    return "<?xml version=\"1.0\"?><GeocodeResponse><status>" + status + "</status><result><type>street_address</type>" +
           components + "</result><result>" + AddressComponent("DE", "country") + "</result></GeocodeResponse>";
}

struct GeocodeCase {
    const char* what;
    std::string xml;
    // Holds nullopt where no country can be read.
    std::optional<std::string> code;
};

class ReverseGeocodeAnswerTest : public testing::TestWithParam<GeocodeCase> {};

TEST_P(ReverseGeocodeAnswerTest, ReadsTheCountryOfTheFirstResult) {
    EXPECT_EQ(ReverseGeocodeAnswer::CountryCode(GetParam().xml), GetParam().code) << GetParam().what;
}

// In the case without a short name, the 75 of the component before must not be carried over to the
// country. The cut at 60 characters falls inside the opening tag of the first result, after a
// complete OK status, so a good status alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReverseGeocodeAnswerTest,
    testing::Values(
        GeocodeCase{"country last", GeocodeAnswer("OK", AddressComponent("75", "locality") + AddressComponent("FR", "country")), "FR"},
        GeocodeCase{"country first", GeocodeAnswer("OK", AddressComponent("FR", "country") + AddressComponent("75", "locality")), "FR"},
        GeocodeCase{"first country wins", GeocodeAnswer("OK", AddressComponent("FR", "country") + AddressComponent("BE", "country")), "FR"},
        GeocodeCase{"status not OK", GeocodeAnswer("OVER_QUERY_LIMIT", AddressComponent("FR", "country")), std::nullopt},
        GeocodeCase{"no country component", GeocodeAnswer("OK", AddressComponent("75", "locality")), std::nullopt},
        GeocodeCase{"country without short name takes no other's",
             GeocodeAnswer("OK", AddressComponent("75", "locality") +
                              "<address_component><type>country</type></address_component>"),
             std::nullopt},
        GeocodeCase{"no result", "<GeocodeResponse><status>OK</status></GeocodeResponse>", std::nullopt},
        GeocodeCase{"not XML", "{\"status\":\"OK\"}", std::nullopt},
        GeocodeCase{"cut off", GeocodeAnswer("OK", AddressComponent("FR", "country")).substr(0, 60), std::nullopt},
        GeocodeCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<GeocodeCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kv
