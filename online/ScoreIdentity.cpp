/*
 * Makes the player key by hashing the device identifier with a fixed salt as the hash key.
 */
#include "online/ScoreIdentity.h"

#include "online/OnlineSettings.h"
#include "platform/crypto/KeyedHash.h"

namespace kv {

// A salt of unusable length fails the build instead of the first hash.
static_assert(kScoreIdentitySalt.size() >= KeyedHash::kMinKeyBytes &&
                  kScoreIdentitySalt.size() <= KeyedHash::kMaxKeyBytes,
              "the identity salt is a keyed-hash key");

std::string ScoreIdentity::HashedUserId(const std::string& deviceIdentifier) {
    return KeyedHash::Hex(deviceIdentifier, kScoreIdentitySalt);
}

}  // namespace kv
