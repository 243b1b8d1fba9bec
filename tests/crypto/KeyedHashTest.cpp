/*
 * Checks the keyed hash against libsodium's generic hash, called directly with the same message
 * and key. Keys of 16 and 64 bytes are the accepted limits, and lengths just beyond them must
 * throw.
 */
#include "platform/crypto/KeyedHash.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string>

namespace kv {
namespace {

// The expected value, worked out without KeyedHash. Each hash byte takes two hex digits, and the
// buffer has one more place for the closing zero.
std::string ReferenceHex(const std::string& message, const std::string& key) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
}

TEST(KeyedHashTest, IsTheGenericHashUnderTheKeyAtBothKeyLimits) {
    for (const std::string& key : {std::string(16, 'k'), std::string(64, 'k'), std::string("a key of 24 bytes here")}) {
        SCOPED_TRACE(key.size());
        EXPECT_EQ(KeyedHash::Hex("message", key), ReferenceHex("message", key));
        EXPECT_EQ(KeyedHash::Hex("", key), ReferenceHex("", key));
    }
    // Two keys of equal length must give different hashes, so the key's content counts and not
    // only its size.
    EXPECT_NE(KeyedHash::Hex("message", std::string(16, 'k')), KeyedHash::Hex("message", std::string(16, 'j')));
}

TEST(KeyedHashTest, RefusesKeysOutsideTheLimits) {
    EXPECT_THROW(KeyedHash::Hex("message", std::string(15, 'k')), std::invalid_argument);
    EXPECT_THROW(KeyedHash::Hex("message", std::string(65, 'k')), std::invalid_argument);
    EXPECT_THROW(KeyedHash::Hex("message", ""), std::invalid_argument);
}

}  // namespace
}  // namespace kv
