/*
 * Makes random tokens and ids, hashes credentials with BLAKE2b and keeps the server's hash key in
 * a file. LoadOrCreateKey yields the raw 32 bytes that the constructor demands and KeyedHash mixes
 * in; the static methods work without a key. Random bytes and digests are built in fixed arrays
 * and leave as text, a hash as 64 hex digits.
 */
#include "services/backend/Secrets.h"

#include <sodium.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <stdexcept>

namespace kv::services {

namespace {

// sodium_bin2hex writes two digits per byte and a closing zero, so 16 bytes need a buffer of 33;
// the zero is popped and 32 digits remain.
std::string Hex(const unsigned char* bytes, size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// Repeated calls are fine: sodium_init returns 1 once the library is up, and only a negative
// result means failure.
void RequireSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

}  // namespace

Secrets::Secrets(std::string key) : key_(std::move(key)) {
    RequireSodium();
    if (key_.size() != crypto_generichash_KEYBYTES) throw std::runtime_error("the hash key must be 32 bytes");
}

std::string Secrets::RandomToken() {
    RequireSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes make 43 characters without padding; the macro also counts the closing zero, giving
    // 44, and the resize cuts it off again.
    std::string out(sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string Secrets::RandomId() {
    RequireSodium();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Secrets::TokenHash(const std::string& token) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(hash, sizeof hash);
}

std::string Secrets::KeyedHash(const std::string& text) const {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       reinterpret_cast<const unsigned char*>(key_.data()), key_.size());
    return Hex(hash, sizeof hash);
}

namespace {

// Writes a new key beside path and links it into place: of instances starting together on a
// missing file, one key wins whole and the others read it; it is on disk before it is used.
void CreateKeyFile(const std::string& path) {
    unsigned char bytes[crypto_generichash_KEYBYTES];
    randombytes_buf(bytes, sizeof bytes);
    const std::string text = Hex(bytes, sizeof bytes) + "\n";
    const std::string temporary = path + ".new-" + Secrets::RandomId();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the key file " + path);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // EEXIST means another instance placed its key first. That counts as success, because
    // LoadOrCreateKey reads path afterwards and picks up the winner's key; link, unlike rename,
    // does not replace an existing file.
    const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    if (!linked) throw std::runtime_error("cannot write the key file " + path);
}

}  // namespace

std::string Secrets::LoadOrCreateKey(const std::string& path) {
    RequireSodium();
    if (::access(path.c_str(), F_OK) != 0) CreateKeyFile(path);
    std::string hex;
    // Extraction stops at the newline that CreateKeyFile appends. An unreadable file leaves hex
    // empty, which the length check below refuses.
    if (std::ifstream in(path); in) in >> hex;
    std::string key(crypto_generichash_KEYBYTES, '\0');
    size_t length = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.c_str(), hex.size(), nullptr,
                       &length, nullptr) != 0 ||
        length != key.size())
        throw std::runtime_error("the key file " + path + " does not hold 64 hex digits");
    return key;
}

}  // namespace kv::services
