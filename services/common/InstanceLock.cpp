/*
 * Takes the lock without waiting and ties it to an open descriptor owned by the returned object.
 * The holder leaves its process id in the file, which a second process reads only to name the
 * holder in its error.
 */
#include "services/common/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kv::services {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& databasePath, std::string* error) {
    const std::string path = PathFor(databasePath);
    // No O_TRUNC: the file is opened before the lock is won, and truncating would erase the
    // holder's id.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may overwrite errno.
        int cause = errno;
        char holder[32] = {};
        ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        std::string pid = got > 0 ? std::string(holder, static_cast<size_t>(got)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        *error = cause == EWOULDBLOCK
                     ? "another karvolin-services" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                           " is serving " + databasePath + "; two instances on one SQLite file would serve diverging lists"
                     : "cannot lock " + path + ": " + std::strerror(cause);
        return nullptr;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated first, or "99" written over "12345" would leave stray digits behind. Failure is
    // ignored because the id only serves the message.
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]] ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace kv::services
