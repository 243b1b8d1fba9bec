/*
 * Picks a language index ahead of the progress load: the device language while the saved flag
 * reads 1 and that language is supported, else the saved code, else index 0. Both saved values go
 * through the twin check, so the key has to be set first.
 */
#include "state/PlayerLanguage.h"

#include <algorithm>
#include <string>

#include "platform/core/Device.h"
#include "state/AllLanguages.h"
#include "state/CountryCodes.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

int SupportedIndex(const std::string& code) {
    const auto& codes = AllLanguages::listLangShort;
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end()) return -1;
    const auto index = static_cast<size_t>(it - codes.begin());
    // The support list may be shorter than the code list; a code past its end counts as
    // unsupported.
    return index < AllLanguages::listSupport.size() && AllLanguages::listSupport[index] ? static_cast<int>(index) : -1;
}

std::string SavedOr(const char* key, const char* fallback) {
    const std::string text = SaveLoadData::LoadData(key, true);
    // A missing value and a failed twin check both arrive as "", so both take the fallback.
    return text.empty() ? fallback : text;
}

}  // namespace

int PlayerLanguage::Detect() {
    // The saved values are checked against the device's key, as the progress load does.
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(Device::UniqueIdentifier());
    if (Modules::IntParseFast(SavedOr("SaveCheckLanguage", "1")) == 1) {
        const int device = SupportedIndex(CountryCodes::ToCountryCode(Device::SystemLanguage()));
        if (device >= 0) return device;
    }
    return std::max(SupportedIndex(SavedOr("SaveSetLanguage", "EN")), 0);
}

}  // namespace kv
