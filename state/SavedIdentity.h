#pragma once
#include <filesystem>
#include <string>

namespace kv {

class PreferenceStore;

// Settles which device identifier a start plays under. The scrambled twins of the store only read
// back under the identifier that wrote them, so it is kept twice (its own file and inside the
// store) and a store whose twins do not read under the identifier in use is copied aside before
// anything can overwrite it.
class SavedIdentity {
public:
    static constexpr const char* kStoreKey = "DeviceIdentifier";

    struct Settled {
        std::string id;
        // False when the identifier could not be written to the data folder.
        bool kept = true;
        std::string whyNotKept;
    };

    // `given` is an identifier from the command line, "" for none; a given one is used as it is
    // and not written to the identifier file.
    static Settled Settle(const std::filesystem::path& folder, PreferenceStore& store, const std::string& given);

    struct Twins {
        int total = 0;
        int matching = 0;
    };
    // How many scrambled twins of the store there are, and how many unscramble under `id`'s key.
    static Twins CountTwins(const PreferenceStore& store, const std::string& id);
};

}  // namespace kv
