/*
 * Creates two promotion networks on the first install and connects the main one to AdManager.
 * Later installs keep both networks with their first settings and only renew the promotions. The
 * second network gets settings and promotions here but is not initialized.
 */
#include "platform/ads/PromotionAds.h"

#include <memory>

#include "platform/ads/AdManager.h"
#include "platform/core/Debug.h"

namespace kv {
namespace {

struct Networks {
    std::unique_ptr<PromotionNetwork> main, second;
};

Networks& Shared() {
    static Networks networks;
    return networks;
}

}  // namespace

bool PromotionAds::Install(Config config) {
    Networks& n = Shared();
    if (!n.main) {
        n.main = std::make_unique<PromotionNetwork>(config.settings);
        n.second = std::make_unique<PromotionNetwork>(config.settings);
        n.main->Initialize(config.gameId, config.testMode, [](bool done, const std::string& error) {
            if (!done) Debug::Log("Ad network initialization failed: " + error);
        });
    }
    n.main->SetSource(config.promotionCount, config.source);
    n.second->SetSource(config.promotionCount, config.source);
    if (!n.main->IsInitialized()) return false;
    // Use loads every unit anew, which would restart the interstitial's wait, so it is skipped
    // when the manager already has this network.
    if (AdManager::network() != n.main.get()) AdManager::Use(n.main.get(), std::move(config.units));
    return true;
}

bool PromotionAds::installed() { return static_cast<bool>(Shared().main); }

PromotionNetwork* PromotionAds::Main() { return Shared().main.get(); }

PromotionNetwork* PromotionAds::Second() { return Shared().second.get(); }

}  // namespace kv
