#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioGame.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// One stop of the tour: the taps that open a screen, the dump taken there, and the page or dialog
// the dump must show (so a tap that opened nothing cannot pass as a screen that fits).
struct Stop {
    const char* name;
    const char* open;   // script lines, each ending in a newline
    const char* shown;  // a page or dialog name; "" for the menu scene, which has neither
    const char* close;
};

// Every page and dialog a player reaches from the menu, opened the way a player opens it.
const Stop kTour[] = {
    {"mainmenu", "wait 1\n", "", "tap ButtonPlay\nwait 6\n"},
    {"menu", "", "ContainUIMenu", ""},
    {"settings", "tap ButtonSetting\nwait 1.5\n", "MesSetting", ""},
    {"languages", "tap ButtonLanguage\nwait 1.5\n", "ListLanguageBox", "back\nwait 1.5\n"},
    {"settings-again", "", "MesSetting", "tap ButtonClose\nwait 1.5\n"},
    {"missions", "tap ButtonMissions\nwait 1.5\n", "MissionsBox", "tap ButtonClose\nwait 1.5\n"},
    {"challenge", "tap ButtonChallenge\nwait 1.5\n", "ChallengeBox", "tap ButtonClose\nwait 1.5\n"},
    {"free-boards", "tap ButtonSkisMenu\nwait 1.5\n", "GetSkisBox", "tap ButtonClose\nwait 1.5\n"},
    {"free-keys", "tap ButtonKeyMenu\nwait 1.5\n", "GetKeysBox", "tap ButtonClose\nwait 1.5\n"},
    {"online", "tap ButtonOnline\nwait 1.5\n", "FindOpponentsBox", ""},
    {"rooms", "tap ButtonOpenRooms\nwait 1.5\n", "NetworkBox", "tap ButtonClose\nwait 1.5\n"},
    {"ranking", "tap ButtonRanking\nwait 2\n", "ContainAchievement", "tap ButtonGoHome\nwait 2\n"},
    {"heroes", "tap ButtonHero\nwait 2\n", "ContainHeroConstruct", ""},
    {"boards", "tap TabSkis\nwait 1\n", "ContainHeroConstruct", "tap ButtonGoHome\nwait 2\n"},
    {"shop", "tap ButtonShop\nwait 2\n", "ContainShopItem", ""},
    {"upgrades", "tap TabUpgrades\nwait 1\n", "ContainShopItem", "tap ButtonGoHome\nwait 2\n"},
    {"run", "tap ButtonTapToPlay\nwait 5\n", "ContainUIPlay", ""},
    {"pause", "back\nwait 1\n", "MesPauseGame", "back\nwait 0.3\n"},
    {"resume", "", "MesCountTime", ""},
};

// A run that crashes (the tutorial done, no keys): Save Me, the box for keys one lacks, the first
// bonus and the page the run ends on.
const Stop kCrashTour[] = {
    {"crash-menu", "wait 1\ntap ButtonPlay\nwait 6\n", "ContainUIMenu", "tap ButtonTapToPlay\n"},
    {"save-me", "wait 4.5\n", "MesSaveMeBox", ""},
    {"no-keys", "tap ButtonSaveMe\nwait 1.5\n", "MesNotEnoughKey", "tap ButtonCancel\nwait 1.5\n"},
    {"bonus-first", "", "BonusFirstBox", "tap ButtonCloseBox\nwait 3\n"},
    {"run-over", "", "ContainAchievement", ""},
};

template <size_t N>
std::string TourScript(const Stop (&tour)[N]) {
    std::string script;
    for (const Stop& stop : tour)
        script += std::string(stop.open) + "dump fit-" + stop.name + ".json\n" + stop.close;
    return script;
}

bool Shows(const nlohmann::json& ui, const std::string& name) {
    for (const char* list : {"pages", "dialogs"})
        for (const auto& shown : ui.value(list, nlohmann::json::array()))
            if (shown == name) return true;
    return false;
}

// Plays a tour and returns every misfit it met, one line each; fails the test when a stop did not
// open its screen.
template <size_t N>
std::string Misfits(ScenarioGame& game, const Stop (&tour)[N]) {
    EXPECT_TRUE(game.Play(TourScript(tour))) << game.Errors();
    std::ostringstream out;
    for (const Stop& stop : tour) {
        const nlohmann::json dump = game.Read(std::string("fit-") + stop.name + ".json");
        const nlohmann::json& ui = dump.contains("ui") ? dump["ui"] : nlohmann::json::object();
        if (*stop.shown) {
            EXPECT_TRUE(Shows(ui, stop.shown)) << stop.name << " did not show " << stop.shown << ": " << ui.dump();
        } else {
            EXPECT_FALSE(ui.value("texts", nlohmann::json::array()).empty()) << stop.name << " shows no labels";
        }
        for (const auto& m : ui.value("misfits", nlohmann::json::array()))
            out << stop.name << ": " << m.value("path", "") << " \"" << m.value("text", "") << "\""
                << (m.value("overflow", false) ? " overflows" : "") << " missing=" << m.value("missingGlyphs", 0) << "\n";
    }
    return out.str();
}

class LabelFit : public ::testing::TestWithParam<const char*> {};

// Every label of every page and dialog fits its rect and draws every character, in each language.
TEST_P(LabelFit, EveryLabelOfEveryScreenFitsAndDrawsEveryCharacter) {
    ScenarioGame game(std::string("label-fit-") + GetParam());
    game.lang = GetParam();
    EXPECT_EQ(Misfits(game, kTour), "");
    ScenarioGame crash(std::string("label-fit-crash-") + GetParam());
    crash.lang = GetParam();
    crash.Seed({{"SaveGameGuide", "NO"}, {"SaveKey", "0"}});
    EXPECT_EQ(Misfits(crash, kCrashTour), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFit,
                         ::testing::Values("en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh", "vi"),
                         [](const auto& info) { return std::string(info.param); });

// A data folder like the game's own, with one German text replaced.
fs::path ContentWith(const fs::path& dir, const std::string& key, const std::string& text) {
    const fs::path real = KARVOLIN_CONTENT;
    const fs::path copy = dir / "content";
    fs::create_directories(copy / "lang");
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "lang") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "lang"))
        fs::copy_file(entry.path(), copy / "lang" / entry.path().filename());
    std::ifstream in(copy / "lang" / "de.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    json = std::regex_replace(json, std::regex("\"" + key + "\": \"[^\"]*\""), "\"" + key + "\": \"" + text + "\"");
    std::ofstream(copy / "lang" / "de.json") << json;
    return copy;
}

// The tour catches a label that cannot fit: a challenge caption far too long for its menu button.
TEST(LabelFitFixture, ATooLongCaptionIsReportedAsOverflowing) {
    ScenarioGame game("label-fit-fixture");
    game.lang = "de";
    const fs::path content = ContentWith(game.dir(), "menuChallenge", "WOCHENENDHERAUSFORDERUNGSWETTBEWERB");
    ::setenv("KARVOLIN_CONTENT_DIR", content.c_str(), 1);
    const std::string misfits = Misfits(game, kTour);
    ::unsetenv("KARVOLIN_CONTENT_DIR");
    EXPECT_NE(misfits.find("menu: CanvasMainGame/ContainMainGame/ContainUIMenu/ButtonChallenge/Text \"WOCHENENDHERAUSFORDERUNGSWETTBEWERB\" overflows"),
              std::string::npos)
        << misfits;
}

}  // namespace
}  // namespace kv::test
