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
        bool ok = false;
        n.main->Initialize(config.gameId, config.testMode, [&ok](bool done, const std::string& error) {
            ok = done;
            if (!done) Debug::Log("Ad network initialization failed: " + error);
        });
        if (ok) AdManager::Use(n.main.get());
    }
    n.main->SetSource(config.promotionCount, config.source);
    n.second->SetSource(config.promotionCount, config.source);
    return n.main->IsInitialized();
}

bool PromotionAds::installed() { return static_cast<bool>(Shared().main); }

PromotionNetwork* PromotionAds::Main() { return Shared().main.get(); }

PromotionNetwork* PromotionAds::Second() { return Shared().second.get(); }

}  // namespace kv
