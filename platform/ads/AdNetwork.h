#pragma once
#include <string>

#include "platform/ads/AdTypes.h"

namespace kv {

// What an advertising network offers the game: initialisation, privacy metadata, units that are
// loaded, then shown once, and a banner. A desktop build and a phone build implement it.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, AdDone done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;

    virtual void Load(const std::string& unit, AdFormat format, AdDone done) = 0;
    virtual bool IsReady(const std::string& unit) const = 0;
    // A unit is used up by its showing; load it again for the next one.
    virtual void Show(const std::string& unit, AdShowDone done) = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void LoadBanner(const std::string& unit, AdDone done) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace kv
