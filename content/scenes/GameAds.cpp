/*
 * Sets up the game's advertising and writes the promotions it shows. Place joins the settings from
 * the AdsEd asset with PromotionFor as the source of promotions, then puts the manager on an
 * object that outlives the scene. PromotionFor picks its texts anew at each call, so a change of
 * language shows in the next promotion built.
 */
#include "content/scenes/GameAds.h"

#include <string>
#include <vector>

#include "ads/AdNetworkController.h"
#include "ads/AdShower.h"
#include "ads/AdsEd.h"
#include "content/scenes/LanguageFonts.h"
#include "content/ui/IconPainter.h"
#include "platform/ads/PromotionAds.h"
#include "platform/core/GameObject.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

// Points at the language tables instead of holding a text, so the language is chosen only when a
// promotion is built.
struct Feature {
    const std::vector<std::string>* title;
    const std::vector<std::string>* body;
    const char* icon;
    Color background;
};

const Feature& FeatureAt(int index) {
    static const Feature features[GameAds::kPromotionCount] = {
        {&AllLanguages::promoShopTitle, &AllLanguages::promoShopBody, "cart", Rgba(46, 134, 222)},
        {&AllLanguages::promoHeroTitle, &AllLanguages::promoHeroBody, "hero", Rgba(235, 72, 92)},
        {&AllLanguages::promoOnlineTitle, &AllLanguages::promoOnlineBody, "globe", Rgba(60, 150, 90)},
        {&AllLanguages::promoMissionsTitle, &AllLanguages::promoMissionsBody, "target", Rgba(150, 90, 200)},
        {&AllLanguages::promoTournamentTitle, &AllLanguages::promoTournamentBody, "trophy", Rgba(214, 140, 30)},
    };
    const int count = GameAds::kPromotionCount;
    // Wraps any index into 0 to 4, negative ones too: -1 % 5 is -1, plus 5 gives 4, the last
    // entry; 7 gives 2.
    return features[((index % count) + count) % count];
}

const std::string& InLanguage(const std::vector<std::string>& table) {
    static const std::string none;
    // A negative language index turns into a huge number here, so the single test below catches
    // both ends; a table too short for the language gives an empty text.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : none;
}

AdUnits UnitsFromAsset() {
    AdUnits units;
    if (const AdsEd* ed = AdsEd::Instance()) {
        // Only filled entries replace the defaults, so a blank entry or a missing asset leaves
        // that unit as AdUnits sets it.
        if (!ed->interstitial.high.empty()) units.interstitial = ed->interstitial.high;
        if (!ed->rewarded.empty()) units.rewarded = ed->rewarded;
    }
    return units;
}

PromotionAds::Config ConfigFromAsset() {
    PromotionAds::Config config;
    config.promotionCount = GameAds::kPromotionCount;
    config.source = &GameAds::PromotionFor;
    config.units = UnitsFromAsset();
    if (const AdsEd* ed = AdsEd::Instance()) {
        config.gameId = ed->gameId;
        config.testMode = ed->isTest;
        config.settings.interstitialSeconds = ed->interstitialSeconds;
        config.settings.rewardedSeconds = ed->rewardedSeconds;
        config.settings.interstitialIntervalSeconds = ed->interstitialIntervalSeconds;
    }
    return config;
}

}  // namespace

Promotion GameAds::PromotionFor(int index, AdFormat format) {
    const Feature& feature = FeatureAt(index);
    Promotion p;
    p.title = InLanguage(*feature.title);
    p.body = InLanguage(*feature.body);
    p.note = InLanguage(format == AdFormat::Rewarded ? AllLanguages::promoRewardNote : AllLanguages::promoNote);
    p.font = LanguageFonts::Of(Modules::indexLanguage, FontCatalog::Slot::A);
    p.picture = IconPainter::Get(feature.icon);
    p.background = feature.background;
    return p;
}

void GameAds::Place() {
    if (GameObject::Find(kObjectName)) return;
    PromotionAds::Install(ConfigFromAsset());
    GameObject* manager = GameObject::Create(kObjectName);
    // Stays inactive until the network is set and the component added, and is activated last, so
    // the controller starts with its network in place.
    manager->SetActive(false);
    AdNetworkController::network = PromotionAds::Second();
    manager->AddComponent<AdNetworkController>();
    DontDestroyOnLoad(manager);
    manager->SetActive(true);
}

void GameAds::ShowOnEntry() { GameObject::Create("AdShower")->AddComponent<AdShower>(); }

}  // namespace kv
