#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace kv {

// Reads a saved file without trusting what sits at its path: only a regular file is read, and only
// up to a size cap, so a FIFO, a device, a link to /dev/zero or a huge file never stalls start-up.
class RegularFile {
public:
    enum class Outcome { Read, Missing, Unusable };

    // On Unusable, *why says what is wrong ("it is not a regular file", "it is larger than ...").
    static Outcome Read(const std::filesystem::path& path, std::size_t maxBytes, std::string* text, std::string* why);
    // Renames whatever is at `path` (a link itself, not its target) to the first free
    // "<path><suffix><n>"; returns that name, or "" with *error set.
    static std::filesystem::path SetAside(const std::filesystem::path& path, const std::string& suffix,
                                          std::string* error);
};

}  // namespace kv
