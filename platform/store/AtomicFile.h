#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// Replaces a file so that a crash or power loss leaves either the old or the new content, never a
// mix: write a temporary file in the same folder, fsync it, rename it over the target, fsync the folder.
class AtomicFile {
public:
    // Returns false and describes the failure in *error; the old file is then untouched.
    static bool Write(const std::filesystem::path& target, std::string_view content, std::string* error);
};

}  // namespace kv
