/*
 * Reads a file into a string under a size cap and renames unusable files to a numbered name. Read
 * checks the type at the path, opens it, checks the open descriptor again and then reads, sorting
 * the result into read, missing or unusable. PreferenceStore calls SetAside after an unusable
 * result, which frees the original name.
 */
#include "platform/store/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kv {
namespace {

// Fills the reason and yields the outcome together, so a refusal in Read is a single return.
RegularFile::Outcome Unusable(std::string* why, std::string text) {
    *why = std::move(text);
    return RegularFile::Outcome::Unusable;
}

// Uses the largest unit that divides evenly: 1048576 gives "1 MiB", while 1536 leaves a remainder
// of 512 and gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on each return path of Read. Copying is barred because two owners would
// close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

RegularFile::Outcome RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string* text,
                                       std::string* why) {
    // Cleared first, so the caller finds no old text after a missing or unusable result.
    text->clear();
    struct stat info {};
    // Only ENOENT counts as missing. A permission error, for example, is unusable, so an existing
    // file is not mistaken for a first start.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Outcome::Missing
                               : Unusable(why, std::string("it cannot be examined: ") + std::strerror(errno));
    if (S_ISLNK(info.st_mode)) return Unusable(why, "it is a symbolic link, not a regular file");
    if (!S_ISREG(info.st_mode)) return Unusable(why, "it is not a regular file");
    // Non-blocking and no links followed: what is opened is what was examined, even if the path
    // was swapped in between.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) return Unusable(why, std::string("it cannot be opened: ") + std::strerror(errno));
    // Asks the descriptor rather than the path, and refreshes the size used by the next check.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Unusable(why, "it is not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Unusable(why, "it is larger than " + SizeText(maxBytes));
    // Read one byte past the cap to notice a file that grew since it was examined.
    text->resize(maxBytes + 1);
    std::size_t filled = 0;
    // One read may deliver less than asked, so the loop goes on until end of file or a full
    // buffer.
    while (filled < text->size()) {
        const ssize_t n = ::read(fd.get(), text->data() + filled, text->size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            text->clear();
            return Unusable(why, std::string("it cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    // With a cap of 256 the buffer holds 257 bytes: 256 read bytes pass, 257 prove the file too
    // large.
    if (filled > maxBytes) {
        text->clear();
        return Unusable(why, "it is larger than " + SizeText(maxBytes));
    }
    text->resize(filled);
    return Outcome::Read;
}

std::filesystem::path RegularFile::SetAside(const std::filesystem::path& path, const std::string& suffix,
                                            std::string* error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += suffix + std::to_string(n);
        // rename() would replace an existing file, so taken names are skipped. symlink_status
        // makes a dangling link count as taken as well.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        // rename() moves a link itself, never what it points at.
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        *error = std::strerror(errno);
        return {};
    }
    *error = "no free name to keep it under";
    return {};
}

}  // namespace kv
