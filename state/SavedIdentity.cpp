/*
 * Chooses the device identifier for a start and preserves stored progress which that identifier
 * cannot read. Settle prefers the given identifier, then the identifier file, then the one
 * recorded in the store, and generates a new one last. CountTwins tries the resulting key on the
 * store's pairs; if there are pairs and none match, the store file is copied aside, or saving is
 * stopped when the copy fails. Only then does the chosen identifier go into the store.
 */
#include "state/SavedIdentity.h"

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DeviceIdentifier.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/RegularFile.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

// Must stay equal to the suffix SaveLoadData appends; otherwise CountTwins finds no pairs and no
// copy is made.
constexpr const char* kIdentityTwinSuffix = "mh";
constexpr const char* kAsideSuffix = ".other-device-";

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += kAsideSuffix + std::to_string(n);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
    }
}

// The store on disk was written under another identifier: its progress reads as defaults now, and
// the next save would make that loss permanent. A copy keeps it until the player restores it.
void KeepStoreAside(PreferenceStore& store, const std::string& id, const std::string& recorded,
                    const SavedIdentity::Twins& twins) {
    const std::filesystem::path file = store.FilePath();
    std::error_code ec;
    // Without a store file there is nothing to keep; a symbolic link is not copied either, as its
    // own type is what gets tested.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return;
    const std::filesystem::path aside = FreeAsideName(file);
    const std::string what = "Preference store " + file.string() + " was saved under another device identifier (" +
                             (recorded.empty() ? std::string("not recorded in it") : recorded) +
                             ") than the one in use (" + id + "): none of its " + std::to_string(twins.total) +
                             " protected values read back, so progress shows as new";
    // Written like the store itself, so the copy is on the disk before any save replaces the file.
    std::string text, error;
    // The write runs only after a successful read, so a failed read cannot leave an empty copy
    // behind.
    const bool copied = RegularFile::Read(file, PreferenceStore::kMaxFileBytes, &text, &error) ==
                            RegularFile::Outcome::Read &&
                        AtomicFile::Write(aside, text, &error);
    if (!copied) {
        // With no copy made, the file itself holds the only old progress, and a later save would
        // replace it.
        store.StopSaving("its copy under another device identifier could not be kept aside");
        Debug::Log(what + ". It could not be copied aside (" + error +
                   "), so this session saves nothing and the file stays as it is");
        return;
    }
    const std::string putBack =
        recorded.empty() ? "put the old device-id file back into " + file.parent_path().string()
                         : "write " + recorded + " into " + (file.parent_path() / DeviceIdentifier::kFileName).string();
    Debug::Log(what + ". Kept a copy as " + aside.string() + ". To get it back: quit the game, " + putBack +
               " and rename " + aside.filename().string() + " to " + file.filename().string());
}

}  // namespace

SavedIdentity::Twins SavedIdentity::CountTwins(const PreferenceStore& store, const std::string& id) {
    const std::string key = SaveLoadData::KeyForDevice(id);
    Twins twins;
    for (const std::string& name : store.Keys()) {
        if (name.size() <= 2 || name.compare(name.size() - 2, 2, kIdentityTwinSuffix) != 0) continue;
        const std::string plainKey = name.substr(0, name.size() - 2);
        // A key that merely happens to end in "mh" has no partner without those letters and is not
        // counted.
        if (!store.HasKey(plainKey)) continue;
        const std::string plain = store.GetString(plainKey), twin = store.GetString(name);
        // LoadData reads such a pair as "" under any key, so it tells nothing about the
        // identifier.
        if (plain.empty() || twin.empty()) continue;
        ++twins.total;
        if (SaveLoadData::GiaiMaVigenere(twin, key) == plain) ++twins.matching;
    }
    return twins;
}

SavedIdentity::Settled SavedIdentity::Settle(const std::filesystem::path& folder, PreferenceStore& store,
                                             const std::string& given) {
    Settled settled;
    const DeviceIdentifier::Kept kept = DeviceIdentifier::Read(folder);
    const std::string recorded = store.GetString(kStoreKey);
    const bool damaged = kept.state == DeviceIdentifier::Kept::State::Damaged;
    // Settled::kept stays true for a given identifier and for a valid file, as neither branch
    // writes to the identifier file.
    if (!given.empty()) {
        settled.id = given;
    } else if (kept.state == DeviceIdentifier::Kept::State::Valid) {
        settled.id = kept.id;
    } else {
        if (damaged) DeviceIdentifier::SetAsideDamaged(folder, kept.why);
        const bool restore = DeviceIdentifier::IsWellFormed(recorded);
        settled.id = restore ? recorded : DeviceIdentifier::Generate();
        settled.kept = DeviceIdentifier::Keep(folder, settled.id, &settled.whyNotKept);
        if (restore)
            Debug::Log(std::string("Device identifier file ") + (damaged ? "was damaged" : "was missing") +
                       "; restored the identifier " + recorded + " kept in the preference store" +
                       (settled.kept ? "" : ", but could not write it back: " + settled.whyNotKept));
    }
    const Twins twins = CountTwins(store, settled.id);
    // One matching pair is enough to show that the identifier fits: 0 of 12 leads to a copy, 1 of
    // 12 does not.
    if (twins.total > 0 && twins.matching == 0) KeepStoreAside(store, settled.id, recorded, twins);
    // Has to follow the copy: from here the store holds the new identifier, and a save would put
    // it over the old one in the file.
    store.SetString(kStoreKey, settled.id);
    store.Pin(kStoreKey);
    return settled;
}

}  // namespace kv
