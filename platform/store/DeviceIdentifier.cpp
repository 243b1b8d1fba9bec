#include "platform/store/DeviceIdentifier.h"

#include <fstream>
#include <sodium.h>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"

namespace kv {
namespace {

constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string ReadKept(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    const size_t end = id.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : id.substr(0, end + 1);
}

}  // namespace

std::string DeviceIdentifier::Generate() {
    if (sodium_init() < 0) Debug::Log("libsodium failed to start; the device identifier uses its fallback source");
    std::string id;
    for (int i = 0; i < kLength; ++i)
        id += kCharacters[randombytes_uniform(static_cast<uint32_t>(kCharacters.size()))];
    return id;
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string kept = ReadKept(file);
        if (!kept.empty()) return kept;
        Debug::Log("Device identifier file " + file.string() + " is empty; making a new identifier");
    }
    std::string id = Generate();
    if (!AtomicFile::Write(file, id + "\n", error)) return "";
    return id;
}

}  // namespace kv
