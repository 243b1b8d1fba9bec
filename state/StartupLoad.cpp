/*
 * Takes a start from nothing to loaded progress. The data folder comes first, because it opens the
 * store that the launch counter uses and settles the device identifier whose key protected values
 * are read with. The language tables follow, and the saved values are loaded last. A start that
 * cannot save still succeeds; its reason is logged and kept for later callers.
 */
#include "state/StartupLoad.h"

#include <algorithm>

#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/store/DataFolder.h"
#include "platform/store/DeviceIdentifier.h"
#include "platform/store/PreferenceStore.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SavedIdentity.h"

namespace kv {
namespace {
constexpr int kMaxCountedLaunches = 1000;

// A static inside a function is built on first use, so it is ready whatever order other static
// objects are set up in.
std::string& NothingSaved() {
    static std::string reason;
    return reason;
}

void SayNothingWillBeSaved(const std::string& why) {
    NothingSaved() = std::string(StartupLoad::kNothingSaved) + ": " + why;
    Debug::Log(NothingSaved());
}

// Language detection needs the short codes; without them the first language is used.
void LoadLanguageTables() {
    if (!AllLanguages::listLangShort.empty()) return;
    const std::string error = AllLanguages::Load(ContentPath("lang"));
    if (!error.empty()) Debug::Log("Language tables not loaded: " + error);
}

}  // namespace

bool StartupLoad::Run(const std::string& dataDir, std::string* error) {
    if (!OpenDataFolder(dataDir, error)) return false;
    CountLaunch();
    LoadLanguageTables();
    Modules::LoadDataSave();
    return true;
}

// A full or read-only disk is no reason to refuse play: the player gets the defaults and is told.
bool StartupLoad::OpenDataFolder(const std::string& dataDir, std::string* error) {
    // Cleared first, so the reason of an earlier open does not outlive a later successful one.
    NothingSaved().clear();
    std::string why;
    const std::filesystem::path folder = DataFolder::Resolve(dataDir, &why);
    if (folder.empty()) {
        PreferenceStore::OpenShared({});
        // An identifier given already is kept; otherwise a new one serves this session, with no
        // folder to hold it.
        if (Device::UniqueIdentifier().empty()) Device::SetUniqueIdentifier(DeviceIdentifier::Generate());
        SayNothingWillBeSaved(why);
        if (error) error->clear();
        return true;
    }
    PreferenceStore::OpenShared(folder);
    const SavedIdentity::Settled settled =
        SavedIdentity::Settle(folder, PreferenceStore::Shared(), Device::UniqueIdentifier());
    Device::SetUniqueIdentifier(settled.id);
    if (!settled.kept) SayNothingWillBeSaved(settled.whyNotKept);
    return true;
}

const std::string& StartupLoad::NothingSavedReason() { return NothingSaved(); }

void StartupLoad::CountLaunch() {
    PreferenceStore& store = PreferenceStore::Shared();
    Modules::totalUseGame = store.GetInt("SaveTotalUseGame", 0);
    // A missing counter reads as 0, and the count saved below is at least 1 after this launch, so
    // later starts leave the timers alone.
    if (Modules::totalUseGame == 0) {
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxCountedLaunches);
    store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
    store.Flush();
}

}  // namespace kv
