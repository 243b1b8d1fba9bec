/*
 * Hex checks the key length, initializes the library once, hashes into a fixed buffer and returns
 * the digest as hex text.
 */
#include "platform/crypto/KeyedHash.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kv {

// Stops the build if the header's limits, written without the library's header, ever differ from
// the library's own.
static_assert(KeyedHash::kMinKeyBytes == crypto_generichash_KEYBYTES_MIN &&
                  KeyedHash::kMaxKeyBytes == crypto_generichash_KEYBYTES_MAX,
              "the key limits are the generic hash's");

std::string KeyedHash::Hex(std::string_view message, std::string_view key) {
    if (key.size() < kMinKeyBytes || key.size() > kMaxKeyBytes)
        throw std::invalid_argument("a keyed hash needs a key of 16 to 64 bytes");
    static const bool ready = sodium_init() >= 0;  // picks the fastest implementation; any gives the same hash
    (void)ready;
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // sodium_bin2hex also writes a terminating zero, hence the extra byte; the returned string
    // leaves it out.
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data(), hash.size() * 2);
}

}  // namespace kv
