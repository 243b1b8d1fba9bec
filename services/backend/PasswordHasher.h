// argon2id password hashes; at most a few are computed at once, since each takes tens of MiB.
#pragma once

#include <cstdint>
#include <semaphore>
#include <string>

namespace kv::services {

class PasswordHasher {
public:
    // The floor production accepts (OWASP's argon2id minimum).
    static constexpr uint64_t kMinOps = 2;
    static constexpr size_t kMinMemBytes = 19u * 1024 * 1024;

    PasswordHasher(uint64_t ops, size_t memBytes);

    std::string Hash(const std::string& password);
    bool Verify(const std::string& hash, const std::string& password);

private:
    uint64_t ops_;
    size_t memBytes_;
    std::counting_semaphore<64> slots_{4};
};

}  // namespace kv::services
