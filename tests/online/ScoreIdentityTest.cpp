/*
 * Checks the user identifier that scores are posted under by working it out a second time with
 * libsodium. The expected value is crypto_generichash over the device identifier with
 * kScoreIdentitySalt as the key, written in hex; the other tests check that it repeats, differs
 * between devices and depends on the salt.
 */
#include "online/ScoreIdentity.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>

#include "online/OnlineSettings.h"

namespace kv {
namespace {

TEST(ScoreIdentityTest, IsTheSaltedHashOfTheIdentifierInHex) {
    const std::string id = "device-0123456789abcdef";
    std::array<unsigned char, crypto_generichash_BYTES> expected{};
    // The salt goes in as the key argument and is not joined to the identifier.
    crypto_generichash(expected.data(), expected.size(), reinterpret_cast<const unsigned char*>(id.data()), id.size(),
                       reinterpret_cast<const unsigned char*>(kScoreIdentitySalt.data()), kScoreIdentitySalt.size());
    // Two digits for each byte and one place for the closing zero: 32 bytes need 65 characters.
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), expected.data(), expected.size());

    const std::string hashed = ScoreIdentity::HashedUserId(id);
    EXPECT_EQ(hashed, std::string(hex.data()));
    EXPECT_EQ(hashed.size(), 64u);
    EXPECT_EQ(hashed.find(id), std::string::npos);
}

TEST(ScoreIdentityTest, IsStablePerDeviceAndDiffersBetweenDevices) {
    EXPECT_EQ(ScoreIdentity::HashedUserId("alpha"), ScoreIdentity::HashedUserId("alpha"));
    EXPECT_NE(ScoreIdentity::HashedUserId("alpha"), ScoreIdentity::HashedUserId("alphb"));
}

TEST(ScoreIdentityTest, IsKeyedNotAPlainHash) {
    const std::string id = "alpha";
    std::array<unsigned char, crypto_generichash_BYTES> plain{};
    // A null key of length zero gives the unkeyed hash, which would match only if the salt were
    // left out.
    crypto_generichash(plain.data(), plain.size(), reinterpret_cast<const unsigned char*>(id.data()), id.size(),
                       nullptr, 0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), plain.data(), plain.size());
    EXPECT_NE(ScoreIdentity::HashedUserId(id), std::string(hex.data()));
}

}  // namespace
}  // namespace kv
