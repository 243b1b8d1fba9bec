#include "online/ScoreIdentity.h"

#include <sodium.h>

#include <array>

#include "online/OnlineSettings.h"

namespace kv {

static_assert(kScoreIdentitySalt.size() >= crypto_generichash_KEYBYTES_MIN &&
                  kScoreIdentitySalt.size() <= crypto_generichash_KEYBYTES_MAX,
              "the identity salt is a generic-hash key");

std::string ScoreIdentity::HashedUserId(const std::string& deviceIdentifier) {
    static const bool ready = sodium_init() >= 0;  // picks the fastest implementation; any gives the same hash
    (void)ready;
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(deviceIdentifier.data()),
                       deviceIdentifier.size(), reinterpret_cast<const unsigned char*>(kScoreIdentitySalt.data()),
                       kScoreIdentitySalt.size());
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data(), hash.size() * 2);
}

}  // namespace kv
