/*
 * Hashes and verifies passwords with libsodium's argon2id. Both operations first take one of the
 * object's four slots and hold it until they return, so a fifth concurrent call waits.
 */
#include "services/backend/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace kv::services {

namespace {

struct SlotGuard {
    std::counting_semaphore<64>& slots;
    explicit SlotGuard(std::counting_semaphore<64>& s) : slots(s) { slots.acquire(); }
    ~SlotGuard() { slots.release(); }
};

}  // namespace

PasswordHasher::PasswordHasher(uint64_t ops, size_t memBytes) : ops_(ops), memBytes_(memBytes) {
    // Repeated initialisation returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string PasswordHasher::Hash(const std::string& password) {
    SlotGuard slot(slots_);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, memBytes_, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The text carries its own salt and costs, so Verify needs only the hash, even after ops_ or
    // memBytes_ change.
    return out;
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) {
    SlotGuard slot(slots_);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace kv::services
