/*
 * Reads the advertising settings from JSON and keeps one shared copy. Instance loads the file on
 * first use and passes its text to FromJson, which fills the fields through small readers that
 * tolerate missing or mistyped entries. The two variables at the top hold the copy and whether
 * loading was tried.
 */
#include "ads/AdsEd.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/ContentPath.h"

namespace kv {
namespace {

std::unique_ptr<AdsEd> gShared;
bool gLoaded = false;

// An entry of another type, such as a number, counts as missing and gives an empty text.
std::string Field(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

void ReadSeconds(const nlohmann::json& j, const char* key, float* out) {
    auto it = j.find(key);
    // A negative or absurd time would show panels for ever or never; those keep the default.
    if (it != j.end() && it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0)
        *out = it->get<float>();
}

AdsEd::Levels ReadLevels(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return {};
    return {Field(*it, "High"), Field(*it, "Mid"), Field(*it, "Low")};
}

}  // namespace

std::unique_ptr<AdsEd> AdsEd::FromJson(const std::string& text) {
    // The last argument turns exceptions off: broken text gives a discarded value, which the
    // object test below refuses.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return nullptr;
    auto ed = std::make_unique<AdsEd>();
    ed->androidAppId = Field(j, "androidAppId");
    ed->iosAppId = Field(j, "iosAppId");
    ed->banner = ReadLevels(j, "banner");
    ed->largeBanner = ReadLevels(j, "largeBanner");
    ed->interstitial = ReadLevels(j, "interstitial");
    ed->rewarded = Field(j, "rewarded");
    ed->gameId = Field(j, "gameId");
    ed->networkInterstitial = Field(j, "networkInterstitial");
    ed->networkRewarded = Field(j, "networkRewarded");
    ed->networkBanner = Field(j, "networkBanner");
    auto test = j.find("isTest");
    // Only a JSON true switches test mode on; the text "true" does not.
    ed->isTest = test != j.end() && test->is_boolean() && test->get<bool>();
    if (auto promotion = j.find("promotion"); promotion != j.end() && promotion->is_object()) {
        ReadSeconds(*promotion, "interstitialSeconds", &ed->interstitialSeconds);
        ReadSeconds(*promotion, "rewardedSeconds", &ed->rewardedSeconds);
        ReadSeconds(*promotion, "interstitialIntervalSeconds", &ed->interstitialIntervalSeconds);
    }
    return ed;
}

const AdsEd* AdsEd::Instance() {
    if (!gLoaded) {
        // Set before reading, so a missing or broken file is tried once and the null answer stays
        // until Reload.
        gLoaded = true;
        std::ifstream in(ContentPath("ads/AdEditor.json"));
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            gShared = FromJson(text.str());
        }
    }
    return gShared.get();
}

// Destroys the shared copy, so pointers taken from Instance earlier must not be used afterwards.
void AdsEd::Reload() {
    gShared.reset();
    gLoaded = false;
}

}  // namespace kv
