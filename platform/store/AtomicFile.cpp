/*
 * Writes the content to a temporary neighbour of the target, syncs it, renames it over the target
 * and syncs the folder. Each step starts only after the one before succeeded, and the first
 * failure is described in *error, which must not be null.
 */
#include "platform/store/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv {
namespace {

// Reads errno, so it has to run right after the call that failed.
std::string Describe(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// write may take only part: if it takes 4 of 10 bytes, the loop goes on with the other 6. A signal
// that interrupts it just means another try.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteAndSync(const std::filesystem::path& path, std::string_view content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = Describe("cannot create", path);
        return false;
    }
    // Synced before the rename, or the target's name could reach the disk ahead of its data.
    const bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) *error = Describe("cannot write", path);
    // A close error is reported only if nothing failed earlier, so the first message survives.
    if (::close(fd) != 0 && ok) {
        *error = Describe("cannot close", path);
        return false;
    }
    return ok;
}

// The rename is only durable once the folder entry itself reaches the disk.
bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = Describe("cannot open folder", folder);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) *error = Describe("cannot sync folder", folder);
    ::close(fd);
    return ok;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view content, std::string* error) {
    std::filesystem::path temporary = target;
    // Appended, not swapped for the extension: "a.dat" gives "a.dat.tmp".
    temporary += ".tmp";
    if (!WriteAndSync(temporary, content, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        *error = Describe("cannot replace", target);
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name has an empty parent, which stands for the current folder.
    std::filesystem::path folder = target.parent_path();
    return SyncFolder(folder.empty() ? "." : folder, error);
}

}  // namespace kv
