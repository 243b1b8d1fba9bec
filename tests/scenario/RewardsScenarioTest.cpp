#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/ServiceProcess.h"
#include "tests/support/GameDump.h"
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kClock = "2026-12-25T12:00:00";

using kv::test::ReadJson;

// The real program, headless, on one data folder per test, playing a script written beside it.
// Every start uses the same data folder, so what one start saved the next one reads.
class Player {
public:
    explicit Player(const std::string& name)
        : dir_(fs::temp_directory_path() / ("karvolin-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    ~Player() { fs::remove_all(dir_); }

    // Plays `script` and returns the dump written at its end.
    nlohmann::json Play(const std::string& script, const std::string& extra = "", const std::string& clock = kClock) {
        std::ofstream(dir_ / "script.txt") << script;
        const fs::path dump = dir_ / "dump.json";
        fs::remove(dump);
        const std::string cmd = "cd " + dir_.string() + " && " + std::string(KARVOLIN_EXE) +
                                " --headless --seed 7 --lang en --clock " + clock + " --data-dir " +
                                (dir_ / "data").string() + " --script script.txt --dump " + dump.string() + " " +
                                extra + " 2>" + (dir_ / "err.txt").string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return ReadJson(dump);
    }
    // A dump the script wrote with its own `dump` line.
    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir_ / name); }

private:
    fs::path dir_;
};

using kv::test::HasButton;
using kv::test::HasDialog;

// From the menu scene through loading to the main page.
const std::string kToMainPage = "wait 0.5\ntap ButtonPlay\nwait 4\n";
const std::string kRestart = "wait 0.1\n";

// The free keys and free hoverboards boxes: their advert watched to the end pays two, saved.
TEST(RewardsScenario, AFreeRewardAdvertWatchedToTheEndPaysTwoThatSurviveARestart) {
    struct Case {
        const char* button;
        const char* stock;
        int before;
    };
    for (const Case& c : {Case{"ButtonKeyMenu", "totalKey", 0}, Case{"ButtonSkisMenu", "totalSkis", 5}}) {
        Player player(std::string("free-") + c.stock);
        // The first launch starts the 15 s cooldown; the bar is full after it.
        const nlohmann::json done = player.Play(kToMainPage + "tap " + c.button +
                                                "\nwait 16\ntap ButtonViewAds\nwait 1\ndump during.json\nwait 5\n");
        const nlohmann::json during = player.Dump("during.json");
        ASSERT_TRUE(during.is_object() && done.is_object()) << c.button;
        EXPECT_TRUE(HasButton(during, "ButtonCloseAd")) << c.button << ": a promotion panel is on screen";
        EXPECT_EQ(during["modules"][c.stock], c.before) << c.button << ": nothing before the end";
        EXPECT_FALSE(HasButton(done, "ButtonCloseAd")) << c.button;
        EXPECT_EQ(done["modules"][c.stock], c.before + 2) << c.button;

        const nlohmann::json again = player.Play(kRestart, "--scene LoadData");
        EXPECT_EQ(again["modules"][c.stock], c.before + 2) << c.button;
    }
}

TEST(RewardsScenario, ThePauseBoxShowsAnInterstitialOnlyOnceTheIntervalHasPassed) {
    Player player("pause-ad");
    const nlohmann::json second = player.Play(kToMainPage +
                                              "tap ButtonTapToPlay\nwait 3\ntap ButtonPause\nwait 0.5\n"
                                              "dump first.json\nwait 60\ntap ButtonResume\nwait 4\n"
                                              "tap ButtonPause\nwait 0.5\n");
    const nlohmann::json first = player.Dump("first.json");
    ASSERT_TRUE(first.is_object() && second.is_object());
    EXPECT_TRUE(HasDialog(first, "MesPauseGame"));
    EXPECT_FALSE(HasButton(first, "ButtonCloseAd")) << "a minute has not passed since the game started";
    EXPECT_TRUE(HasDialog(second, "MesPauseGame"));
    EXPECT_TRUE(HasButton(second, "ButtonCloseAd")) << "the interstitial over the pause box";
    // The settings box on the menu shows one the same way, once the interval has passed.
    const nlohmann::json settings = player.Play(kToMainPage + "wait 60\ntap ButtonSetting\nwait 0.5\n");
    EXPECT_TRUE(HasDialog(settings, "MesSetting")) << settings["ui"]["dialogs"];
    EXPECT_TRUE(HasButton(settings, "ButtonCloseAd"));
    // Watched out, it leaves the pause box as it was.
    const nlohmann::json after = player.Play(kToMainPage + "tap ButtonTapToPlay\nwait 62\ntap ButtonPause\nwait 4\n");
    EXPECT_TRUE(HasDialog(after, "MesPauseGame"));
    EXPECT_FALSE(HasButton(after, "ButtonCloseAd"));
}

TEST(RewardsScenario, AFreeRewardBoxClosesWhenTheClockWasSetBack) {
    Player player("clock-back");
    player.Play(kToMainPage);  // the first launch stores the cooldown's start at noon
    const nlohmann::json open = player.Play(kToMainPage + "tap ButtonKeyMenu\nwait 0.5\n", "", "2026-12-25T12:30:00");
    EXPECT_TRUE(HasDialog(open, "GetKeysBox")) << "a clock that moved on keeps the box open";
    const nlohmann::json back = player.Play(kToMainPage + "tap ButtonKeyMenu\nwait 1.5\n", "", "2026-12-25T11:00:00");
    ASSERT_TRUE(back.is_object());
    EXPECT_FALSE(HasDialog(back, "GetKeysBox"));
    EXPECT_EQ(back["modules"]["totalKey"], 0);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the settings give a position and a reverse-geocoding service (here a small stand-in on a
// loopback port), the start-up stores the country it answers over the language's one.
TEST(RewardsScenario, APositionInTheSettingsNamesTheCountryByReverseGeocoding) {
    httplib::Server geocoder;
    std::string query;
    geocoder.Get("/geocode/xml", [&](const httplib::Request& request, httplib::Response& response) {
        query = request.get_param_value("latlng");
        response.set_content("<GeocodeResponse><status>OK</status><result><address_component>"
                             "<short_name>Paris</short_name><type>locality</type></address_component>"
                             "<address_component><short_name>FR</short_name><type>country</type>"
                             "</address_component></result></GeocodeResponse>",
                             "text/xml");
    });
    const int port = geocoder.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { geocoder.listen_after_bind(); });

    Player player("geocode");
    player.Play("wait 0.1\n", "--scene LoadData");
    const fs::path prefs = fs::temp_directory_path() / ("karvolin-geocode-" + std::to_string(::getpid())) / "data";
    EXPECT_NE(ReadText(prefs / "prefs.json").find("\"CodeCountry\": \"US\""), std::string::npos)
        << "an English device without a position: the language's code";
    std::ofstream(prefs / "settings.json") << R"({"geocoding": "http://127.0.0.1:)" << port
                                           << R"(/geocode/xml", "location": {"latitude": 48.85, "longitude": 2.35}})";
    // The answer comes in real time: settle until the lookup is in.
    player.Play("wait 1\nsettle\nwait 1\n", "--scene LoadData");
    geocoder.stop();
    serving.join();
    EXPECT_EQ(query, "48.85,2.35");
    EXPECT_NE(ReadText(prefs / "prefs.json").find("\"CodeCountry\": \"FR\""), std::string::npos)
        << ReadText(prefs / "prefs.json");
}

#ifdef KARVOLIN_SERVICES_BINARY
// The score post carries the country the start-up found for an English device, and the real score
// service files the record under it.
TEST(RewardsScenario, AnEnglishDevicesRecordIsFiledUnderUsByTheRealScoreService) {
    kv::test::ServiceProcess service(KARVOLIN_SERVICES_BINARY);
    ASSERT_TRUE(service.ready()) << service.Log();
    Player player("country");
    // A first run: the tutorial's swipes and hoverboard, the head start, then no input until the
    // hero crashes; the first-crash bonus box, the new best, and the score page posts the record.
    const nlohmann::json dump = player.Play(
        // Every answer of the start and of the main page is in before the run, so the run goes the
        // same way each time.
        "settle\n" + kToMainPage +
            "settle\ntap ButtonTapToPlay\nwait 3\nswipe left\nwait 1\nswipe right\nwait 1\nswipe up\nwait 1\n"
            "swipe down\nwait 1\ndouble-tap\nwait 1\ntap PanelShowBuyItems(Clone)\nwait 60\n"
            // A stumble stands the track still until the hero's next move: a jump sets it going
            // again (and does nothing once the run is over), so the run always ends.
            "swipe up\nwait 60\n"
            "tap ButtonCloseBox\nwait 2\ntap ButtonTapToContinue\nwait 3\nsettle\n",
        "--services " + service.address() + " --relay 127.0.0.1:9");
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["modules"]["statusGame"], 5) << "the run is over";
    const nlohmann::json& pages = dump["ui"]["pages"];
    ASSERT_NE(std::find(pages.begin(), pages.end(), "ContainAchievement"), pages.end()) << pages;
    const float best = dump["modules"]["totalScore"].get<float>();
    ASSERT_GT(best, 0.0f);

    // The player has no name yet: the record carries the English "no name" text and the run's score.
    const std::string row = "No name;Null;" + std::to_string(static_cast<long>(std::nearbyint(best)));
    httplib::Client client(service.address());
    const httplib::Params us{{"table", "useKarvolin"}, {"limit", "30"}, {"country", "US"}};
    auto answer = client.Post("/GetScoreCountryKV.php", us);
    ASSERT_TRUE(answer) << service.Log();
    EXPECT_NE(answer->body.find(row), std::string::npos) << row << " in " << answer->body;
    const httplib::Params none{{"table", "useKarvolin"}, {"limit", "30"}, {"country", "Null"}};
    auto nothing = client.Post("/GetScoreCountryKV.php", none);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->body.find("No name;"), std::string::npos) << nothing->body;
}
#endif

}  // namespace
