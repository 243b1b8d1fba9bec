/*
 * Picks the data folder: a path given by the caller is created if needed and checked, and an empty
 * one falls back to SDL's preference path. Both routes report failure as an empty path with the
 * reason in *error.
 */
#include "platform/store/DataFolder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace kv {
namespace {

std::filesystem::path PlatformPreferencePath(std::string* error) {
    // An empty organisation gives "$XDG_DATA_HOME/karvolin/"; SDL creates the folder.
    char* path = SDL_GetPrefPath("", "karvolin");
    if (!path) {
        *error = std::string("no preference folder: ") + SDL_GetError();
        return {};
    }
    // Copied before SDL's buffer is freed.
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& override, std::string* error) {
    if (override.empty()) return PlatformPreferencePath(error);
    const std::filesystem::path folder(override);
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        *error = "cannot use data folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
        return {};
    }
    return folder;
}

}  // namespace kv
