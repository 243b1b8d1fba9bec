#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// A keyed cryptographic hash (BLAKE2b, 32 bytes) for code that must not see the crypto library.
class KeyedHash {
public:
    static constexpr std::size_t kMinKeyBytes = 16;
    static constexpr std::size_t kMaxKeyBytes = 64;

    // The hash of message under key, as 64 lower-case hex digits. A key outside
    // [kMinKeyBytes, kMaxKeyBytes] is refused with std::invalid_argument.
    static std::string Hex(std::string_view message, std::string_view key);
};

}  // namespace kv
