#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// This installation's identifier: random letters and digits made on first start and kept in the
// file "device-id" of the data folder, so saved progress stays bound to this machine.
class DeviceIdentifier {
public:
    static constexpr const char* kFileName = "device-id";
    static constexpr int kLength = 32;
    // Nothing longer is ever kept; a bigger file is damaged and is not read whole.
    static constexpr std::size_t kMaxFileBytes = 256;

    // What the data folder holds under kFileName.
    struct Kept {
        enum class State { Missing, Valid, Damaged };
        State state = State::Missing;
        std::string id;   // Valid only
        std::string why;  // Damaged only: what is wrong with it
    };

    // Reads the kept identifier, or makes and keeps a new one. A damaged file (not kLength letters
    // and digits) is kept aside as device-id.damaged-<n> first. Returns "" and describes the failure
    // in *error when a new one cannot be written.
    static std::string LoadOrCreate(const std::filesystem::path& folder, std::string* error);
    static std::string Generate();

    static bool IsWellFormed(std::string_view id);
    static Kept Read(const std::filesystem::path& folder);
    // Writes `id` as the kept identifier, atomically.
    static bool Keep(const std::filesystem::path& folder, const std::string& id, std::string* error);
    // Moves a damaged file out of the way (logged) so it can still be looked at.
    static void SetAsideDamaged(const std::filesystem::path& folder, const std::string& why);
};

}  // namespace kv
