// Random tokens and hashes of credentials (libsodium). Tokens are handed out once and kept only
// as hashes; custom identifiers are hashed with a server key so a copy of the database does not
// reveal them.
#pragma once

#include <string>

namespace kv::services {

class Secrets {
public:
    // key: 32 bytes for the keyed hash of custom identifiers.
    explicit Secrets(std::string key);

    static std::string RandomToken();     // 256 random bits, URL-safe base64
    static std::string RandomId();        // 128 random bits, hex
    static std::string TokenHash(const std::string& token);
    std::string KeyedHash(const std::string& text) const;

    // Reads the 32-byte key kept (hex) in path, creating it readable by the owner only when missing.
    static std::string LoadOrCreateKey(const std::string& path);

private:
    std::string key_;
};

}  // namespace kv::services
