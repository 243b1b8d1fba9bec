#pragma once
#include <filesystem>
#include <string>

namespace kv {

// This installation's identifier: random letters and digits made on first start and kept in the
// file "device-id" of the data folder, so saved progress stays bound to this machine.
class DeviceIdentifier {
public:
    static constexpr const char* kFileName = "device-id";
    static constexpr int kLength = 32;

    // Reads the kept identifier, or makes and keeps a new one. Returns "" and describes the failure
    // in *error when a new one cannot be written.
    static std::string LoadOrCreate(const std::filesystem::path& folder, std::string* error);
    static std::string Generate();
};

}  // namespace kv
