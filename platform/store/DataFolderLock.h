#pragma once
#include <filesystem>
#include <string>

namespace kv {

// One game per data folder: each keeps its progress in memory and saves all of it, so a second
// one would overwrite the first one's saves. The lock is an flock on "karvolin.lock" in the folder,
// held for the life of the process and let go by the system however the process ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "karvolin.lock";

    enum class Outcome { Acquired, HeldByAnother, Unavailable };

    // Acquired: this process now holds the folder. HeldByAnother: another process does; *detail
    // names it ("process 1234"). Unavailable: no lock file can be made (a read-only folder, where
    // nothing can be saved anyway); *detail says why.
    static Outcome Acquire(const std::filesystem::path& folder, std::string* detail);
    // Lets go of the folder (tests; a process lets go by ending).
    static void Release();
};

}  // namespace kv
