/*
 * Checks how a player's country code is chosen: first from the device language, then from a
 * position looked up at a reverse-geocoding service. FakeGeocoder answers over real HTTP and
 * records the raw queries, while ScriptedLocation plays a location source that gets stuck.
 * StartLookup wakes the component and runs one frame; tests of the web lookup then run more frames
 * until the stored code or the query list changes. The code lives in the save data under
 * CodeCountry, which is where the tests read the outcome.
 */
#include "online/GetCountryPlayer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>

#include "tests/online/OnlineFixture.h"
#include "tests/support/LocalServer.h"

namespace kv {
namespace {

// The district, with short name 75, comes before the country, and the country carries two types.
// Taking the first short name, or expecting a single type, would therefore miss FR.
constexpr const char* kFrance =
    "<?xml version=\"1.0\"?><GeocodeResponse><status>OK</status><result>"
    "<address_component><short_name>75</short_name><type>administrative_area_level_2</type></address_component>"
    "<address_component><short_name>FR</short_name><type>country</type><type>political</type></address_component>"
    "</result></GeocodeResponse>";

// A fake reverse-geocoding service: answers its set XML and keeps the queries it was asked.
class FakeGeocoder {
public:
    FakeGeocoder()
        : server_([this](httplib::Server& s) {
              s.Get("/geocode/xml", [this](const httplib::Request& req, httplib::Response& res) {
                  // The handler runs on a server thread while the test reads and sets the same
                  // fields, so each access takes the lock.
                  std::lock_guard lock(mutex_);
                  // Keeps the undecoded text after the question mark, so parameter order and
                  // number format can be compared exactly. Without a question mark, find gives
                  // npos, adding one wraps to 0, and the whole target is kept.
                  queries_.push_back(req.target.substr(req.target.find('?') + 1));
                  res.set_content(answer_, "text/xml");
              });
          }) {}
    void SetAnswer(std::string xml) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(xml);
    }
    // Returns a copy made under the lock, so the caller can go through it while new requests
    // arrive.
    std::vector<std::string> Queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    std::string Address() const { return server_.Url("/geocode/xml"); }

private:
    mutable std::mutex mutex_;
    std::string answer_ = kFrance;
    std::vector<std::string> queries_;
    // Declared last, so it is built after the fields its handler uses and destroyed before them.
    test::LocalServer server_;
};

// A location that never leaves its first status, and says when it was stopped.
class ScriptedLocation final : public LocationProvider {
public:
    // The flag belongs to the test, because the location service takes ownership of the provider.
    // It must stay alive as long as the provider can be started or stopped.
    explicit ScriptedLocation(LocationStatus status, bool* stopped) : status_(status), stopped_(stopped) {}
    // Reports permission as given, so the lookup goes on to Start and its waiting instead of
    // ending early.
    bool IsEnabledByUser() const override { return true; }
    void Start() override { *stopped_ = false; }
    LocationStatus Status() const override { return status_; }
    GeoPosition LastPosition() const override { return {1.0, 2.0}; }
    void Stop() override { *stopped_ = true; }

private:
    LocationStatus status_;
    bool* stopped_;
};

class GetCountryPlayerTest : public test::OnlineFixture {
protected:
    // The object is created inactive so that the address is in place before the component wakes.
    // The single frame is enough for the language fallback, which some tests read straight after
    // this call.
    GetCountryPlayer* StartLookup(const std::string& address) {
        GameObject* go = GameObject::Create("CountryPlayer");
        go->SetActive(false);
        auto* lookup = go->AddComponent<GetCountryPlayer>();
        lookup->geocodingAddress = address;
        go->SetActive(true);
        engine_->Frame(kFrame);
        return lookup;
    }
    static std::string Stored() { return SaveLoadData::LoadData("CodeCountry", true); }
    bool Asked() const { return !geocoder_.Queries().empty(); }

    FakeGeocoder geocoder_;
};

// An empty stored value means that nothing is saved beforehand, as on a first start.
struct LanguageCase {
    std::string language, stored, expected;
};

class LanguageCodeTest : public GetCountryPlayerTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCodeTest, FillsOnlyAMissingCodeFromTheLanguage) {
    Device::SetSystemLanguage(GetParam().language);
    if (!GetParam().stored.empty()) SaveLoadData::SaveData("CodeCountry", GetParam().stored, true);
    StartLookup(geocoder_.Address());
    EXPECT_EQ(Stored(), GetParam().expected);
    EXPECT_FALSE(Asked());  // no position is set: the location reads as not allowed
}

// English gives US and Czech gives HK, but an unlisted language gives the text Null. A saved Null
// counts as missing and is replaced, while a real code such as FR or DE is kept whatever the
// language.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageCodeTest,
                         testing::Values(LanguageCase{"en", "", "US"}, LanguageCase{"cs", "", "HK"},
                                         LanguageCase{"en", "Null", "US"}, LanguageCase{"en", "FR", "FR"},
                                         LanguageCase{"xx", "", "Null"}, LanguageCase{"ja", "DE", "DE"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(GetCountryPlayerTest, AGivenPositionIsLookedUpAndItsCountryStored) {
    LocationService::UseDesktopPosition(GeoPosition{48.8566, 2.3522});
    StartLookup(geocoder_.Address());
    // The language first stores US, so seeing FR proves that the answer replaced it.
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FR"; }));
    EXPECT_EQ(geocoder_.Queries(), std::vector<std::string>{"latlng=48.8566,2.3522&sensor=true"});
    EXPECT_EQ(LocationService::Status(), LocationStatus::Stopped);
}

TEST_F(GetCountryPlayerTest, TheAddressIsLoggedWithoutItsQuery) {
    LocationService::UseDesktopPosition(GeoPosition{-33.8688, 151.2093});
    StartLookup(geocoder_.Address() + "?key=secret-key");
    ASSERT_TRUE(RunUntil([&] { return Stored() == "FR"; }));
    // The address already has a query, so the position is joined on with an ampersand instead of a
    // second question mark.
    EXPECT_EQ(geocoder_.Queries(), std::vector<std::string>{"key=secret-key&latlng=-33.8688,151.2093&sensor=true"});
    EXPECT_TRUE(Logged(geocoder_.Address()));
    EXPECT_FALSE(Logged("secret-key"));
    EXPECT_FALSE(Logged("151.2093"));
}

TEST_F(GetCountryPlayerTest, AnAnswerWithoutAUsableCountryKeepsTheLanguageCode) {
    const std::string overQuota = "<GeocodeResponse><status>OVER_QUERY_LIMIT</status></GeocodeResponse>";
    const std::string longCode =
        "<GeocodeResponse><status>OK</status><result><address_component><short_name>France;1</short_name>"
        "<type>country</type></address_component></result></GeocodeResponse>";
    // The cases are a refused status, a country name with a semicolon where a short code belongs,
    // and text that cannot be parsed.
    for (const std::string& answer : {overQuota, longCode, std::string("not xml")}) {
        // Emptying the code each round means that the final US was written in this round.
        SaveLoadData::SaveData("CodeCountry", "", true);
        geocoder_.SetAnswer(answer);
        LocationService::UseDesktopPosition(GeoPosition{1.5, 2.5});
        // Queries pile up across rounds, so the wait compares with the count before this lookup.
        const size_t asked = geocoder_.Queries().size();
        StartLookup(geocoder_.Address());
        ASSERT_TRUE(RunUntil([&] { return geocoder_.Queries().size() > asked; }));
        // The query is recorded before the reply is sent, so more frames must run for the answer
        // to be handled.
        RunSeconds(0.5f);
        EXPECT_EQ(Stored(), "US") << answer;
    }
}

TEST_F(GetCountryPlayerTest, ALocationThatNeverStartsIsStoppedAfterTwentyWaits) {
    for (LocationStatus status : {LocationStatus::Initializing, LocationStatus::Failed}) {
        bool stopped = false;
        LocationService::SetProvider(std::make_unique<ScriptedLocation>(status, &stopped));
        StartLookup(geocoder_.Address());
        RunSeconds(19.0f);
        // After 19 seconds a failed location has been given up, while one still initializing has a
        // wait left. The next 1.5 seconds bring the total to about 20.5, past the twentieth
        // one-second wait.
        EXPECT_EQ(stopped, status == LocationStatus::Failed);
        RunSeconds(1.5f);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(Asked());
        EXPECT_EQ(Stored(), "US");
    }
}

TEST_F(GetCountryPlayerTest, WithoutAnAddressNothingIsAsked) {
    LocationService::UseDesktopPosition(GeoPosition{48.8566, 2.3522});
    StartLookup("");
    EXPECT_TRUE(Logged("No reverse-geocoding address is set"));
    EXPECT_EQ(Stored(), "US");
}

}  // namespace
}  // namespace kv
