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

namespace kv {
namespace {
constexpr int kMaxCountedLaunches = 1000;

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

bool StartupLoad::OpenDataFolder(const std::string& dataDir, std::string* error) {
    const std::filesystem::path folder = DataFolder::Resolve(dataDir, error);
    if (folder.empty()) return false;
    PreferenceStore::OpenShared(folder);
    if (!Device::UniqueIdentifier().empty()) return true;
    std::string id = DeviceIdentifier::LoadOrCreate(folder, error);
    if (id.empty()) return false;
    Device::SetUniqueIdentifier(std::move(id));
    return true;
}

void StartupLoad::CountLaunch() {
    PreferenceStore& store = PreferenceStore::Shared();
    Modules::totalUseGame = store.GetInt("SaveTotalUseGame", 0);
    if (Modules::totalUseGame == 0) {
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxCountedLaunches);
    store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
    store.Flush();
}

}  // namespace kv
