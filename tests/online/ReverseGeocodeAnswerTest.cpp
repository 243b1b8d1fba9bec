#include "platform/geo/ReverseGeocodeAnswer.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

std::string Component(const std::string& shortName, const std::string& type) {
    return "<address_component><long_name>" + shortName + " long</long_name><short_name>" + shortName +
           "</short_name><type>" + type + "</type><type>political</type></address_component>";
}

std::string Answer(const std::string& status, const std::string& components) {
    return "<?xml version=\"1.0\"?><GeocodeResponse><status>" + status + "</status><result><type>street_address</type>" +
           components + "</result><result>" + Component("DE", "country") + "</result></GeocodeResponse>";
}

struct Case {
    const char* what;
    std::string xml;
    std::optional<std::string> code;
};

class ReverseGeocodeAnswerTest : public testing::TestWithParam<Case> {};

TEST_P(ReverseGeocodeAnswerTest, ReadsTheCountryOfTheFirstResult) {
    EXPECT_EQ(ReverseGeocodeAnswer::CountryCode(GetParam().xml), GetParam().code) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReverseGeocodeAnswerTest,
    testing::Values(
        Case{"country last", Answer("OK", Component("75", "locality") + Component("FR", "country")), "FR"},
        Case{"country first", Answer("OK", Component("FR", "country") + Component("75", "locality")), "FR"},
        Case{"first country wins", Answer("OK", Component("FR", "country") + Component("BE", "country")), "FR"},
        Case{"status not OK", Answer("OVER_QUERY_LIMIT", Component("FR", "country")), std::nullopt},
        Case{"no country component", Answer("OK", Component("75", "locality")), std::nullopt},
        Case{"country without short name takes no other's",
             Answer("OK", Component("75", "locality") +
                              "<address_component><type>country</type></address_component>"),
             std::nullopt},
        Case{"no result", "<GeocodeResponse><status>OK</status></GeocodeResponse>", std::nullopt},
        Case{"not XML", "{\"status\":\"OK\"}", std::nullopt},
        Case{"cut off", Answer("OK", Component("FR", "country")).substr(0, 60), std::nullopt},
        Case{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kv
