// One karvolin-services per SQLite file: the boards live in memory, so a second instance on the
// same file would serve lists that drift apart. The lock is an exclusive flock on a file beside
// the database, held for the process's life and let go by the system however it ends.
#pragma once

#include <memory>
#include <string>

namespace kv::services {

class InstanceLock {
public:
    // Nothing (and a message in error) when another process holds it.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& databasePath, std::string* error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    static std::string PathFor(const std::string& databasePath) { return databasePath + ".lock"; }

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace kv::services
