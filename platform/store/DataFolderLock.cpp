/*
 * Takes a non-blocking flock on a file in the data folder and keeps its descriptor open in a
 * process-wide slot, since closing it drops the lock. The holder writes its pid into the file, and
 * a process that is refused reads it to say who holds the folder.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kv {
namespace {

// -1 means that no lock is held.
int& HeldDescriptor() {
    static int fd = -1;
    return fd;
}

// "1234\n" becomes "process 1234". For an empty file find_last_not_of gives npos, npos + 1 wraps
// to 0, and the result is "another process".
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    pid.erase(pid.find_last_not_of(" \n") + 1);
    return pid.empty() ? "another process" : "process " + pid;
}

void WritePid(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so a shorter pid leaves no digits of a longer one behind.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The pid only helps the message of a second game; the lock holds without it.
    }
}

}  // namespace

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* detail) {
    // An flock belongs to the open file, so this process's own earlier descriptor would refuse the
    // new one.
    Release();
    const std::filesystem::path path = folder / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    // On a read-only disk an existing lock file still takes a lock.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *detail = "cannot open " + path.string() + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because the calls below may change errno.
        const int why = errno;
        *detail = why == EWOULDBLOCK ? HolderOf(fd) : "cannot lock " + path.string() + ": " + std::strerror(why);
        ::close(fd);
        return why == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    }
    if (writable) WritePid(fd);
    HeldDescriptor() = fd;
    return Outcome::Acquired;
}

void DataFolderLock::Release() {
    int& fd = HeldDescriptor();
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

}  // namespace kv
