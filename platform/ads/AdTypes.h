#pragma once
#include <functional>
#include <string>

namespace kv {

enum class AdFormat { Interstitial, Rewarded, Banner };

// How a showing ended: watched to the end, closed early, or never shown.
enum class AdFinish { Completed, Skipped, Failed };

enum class BannerPosition { TopCenter, BottomCenter };

// Reports success, or failure with a reason.
using AdDone = std::function<void(bool ok, const std::string& error)>;
using AdShowDone = std::function<void(AdFinish finish)>;

}  // namespace kv
