#pragma once
#include <filesystem>
#include <string>

namespace kv {

// The folder that holds the saved progress: the platform's per-user preference path
// ("~/.local/share/karvolin/" on Linux) unless the command line names one.
class DataFolder {
public:
    // Resolves and creates the folder. An empty override means the platform's path. Returns an empty
    // path and describes the failure in *error when the folder cannot be made.
    static std::filesystem::path Resolve(const std::string& override, std::string* error);
};

}  // namespace kv
