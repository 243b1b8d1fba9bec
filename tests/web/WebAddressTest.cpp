/*
 * Checks the two questions asked of an address: whether it may be fetched, and how it may appear
 * in a log. A table of addresses goes through IsHttp, and ForLog is compared with exact results
 * where the address can be parsed.
 */
#include "platform/web/WebAddress.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct SchemeCase {
    const char* url;
    bool allowed;
    // The quotes keep the empty address visible in test output.
    friend void PrintTo(const SchemeCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }
};

class WebAddressSchemeTest : public testing::TestWithParam<SchemeCase> {};

TEST_P(WebAddressSchemeTest, AcceptsOnlyHttpAndHttps) {
    EXPECT_EQ(WebAddress::IsHttp(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Cases, WebAddressSchemeTest,
                         testing::Values(SchemeCase{"http://127.0.0.1:8080/PostScoreKV.php", true},
                                         SchemeCase{"https://example.org/a.jpg?x=1", true},
                                         SchemeCase{"HTTPS://Example.org/", true},
                                         SchemeCase{"ftp://example.org/a.jpg", false},
                                         SchemeCase{"file:///etc/passwd", false},
                                         SchemeCase{"gopher://example.org/", false},
                                         SchemeCase{"javascript:alert(1)", false},
                                         SchemeCase{"example.org/a.jpg", false},
                                         SchemeCase{"Null", false},
                                         SchemeCase{"", false},
                                         SchemeCase{"http://", false}));

TEST(WebAddressTest, LogFormDropsQueryFragmentAndCredentials) {
    EXPECT_EQ(WebAddress::ForLog("https://geo.example.org/reverse?lat=48.85&lon=2.35&key=SECRET"),
              "https://geo.example.org/reverse");
    // The port stays, since it tells local services apart; only user, password, query and fragment
    // go.
    EXPECT_EQ(WebAddress::ForLog("http://user:pw@host.example:81/p/q#frag"), "http://host.example:81/p/q");
    EXPECT_EQ(WebAddress::ForLog("http://127.0.0.1:8080/GetScoreKV.php"), "http://127.0.0.1:8080/GetScoreKV.php");
}

TEST(WebAddressTest, LogFormOfUnparsableAddressStillHidesSecrets) {
    // Just the absence of the secrets is fixed here, not the text that is logged instead.
    const std::string logged = WebAddress::ForLog("not a url://me:pw@x y/z?key=SECRET");
    EXPECT_EQ(logged.find("SECRET"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("pw"), std::string::npos) << logged;
}

}  // namespace
}  // namespace kv
