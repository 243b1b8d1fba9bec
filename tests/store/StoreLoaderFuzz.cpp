// libFuzzer entry for the preference store loader: whatever file sits in a data folder, opening
// the store neither crashes nor keeps a value it cannot write back; a file it refuses is kept aside.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/PreferenceStore.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// One folder for the whole run, in memory where the system offers it.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        kv::Debug::SetEcho(false);
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "karvolin-store-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / kv::PreferenceStore::kFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kv::Debug::ClearLines();
    const kv::PreferenceStore store(folder);
    const bool setAside = !std::filesystem::exists(file);
    if (setAside) Check(std::filesystem::exists(folder / "prefs.json.corrupt-1") && !kv::Debug::Lines().empty());
    for (const std::string& key : store.Keys()) {
        Check(store.HasKey(key));
        // Every kept value is a string or an int; reading it either way never throws.
        (void)store.GetString(key);
        (void)store.GetInt(key);
    }
    return 0;
}
