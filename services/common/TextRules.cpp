/*
 * Stateless checks on byte strings: each function reads only its arguments, so calls can come in
 * any order and from any thread. Validation decodes one UTF-8 sequence at a time and stops at the
 * first bad one. Counting and the scan for invisible characters skip most of that checking, so
 * they give meaningful answers only for text that IsValidUtf8 accepted. The address check cuts a
 * URL down to its host, then judges it by number range if it is a dotted quad and by name
 * otherwise.
 */
#include "services/common/TextRules.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace kv::services::TextRules {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at text[i], or 0 when it is malformed.
size_t SequenceLength(std::string_view text, size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t length;
    uint32_t minimum;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) length = 2, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, minimum = 0x10000;
    else return 0;
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text is
    // malformed rather than read past.
    if (i + length > text.size()) return 0;
    // The shift leaves just the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07
    // for 4.
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c)) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // The minimum refuses overlong spellings: C0 AF would decode to 0x2F, a second way to write
    // '/', but two bytes must encode at least 0x80. Surrogate halves and values past the Unicode
    // range fail here too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Counts the bytes that start a sequence: C3 A9 is one code point, since A9 is a continuation
// byte. Nothing is validated here.
size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

// Tab and line breaks count as control characters too. Bytes of multi-byte sequences are 0x80 or
// higher, so they never match.
bool HasControlCharacters(std::string_view text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

bool HasInvisibleFormatting(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        uint32_t cp = b0;
        size_t len = 1;
        if (b0 >= 0xF0) len = 4, cp = b0 & 0x07;
        else if (b0 >= 0xE0) len = 3, cp = b0 & 0x0F;
        else if (b0 >= 0xC0) len = 2, cp = b0 & 0x1F;
        // A truncated sequence is reported as a hit, which also keeps the loop below inside the
        // text.
        if (i + len > text.size()) return true;
        // E2 80 AE, for example, goes 0x02, 0x80, 0x202E and is then caught as an embedding.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        const bool c1 = cp >= 0x80 && cp <= 0x9F;
        const bool marks = cp == 0x061C || cp == 0x200E || cp == 0x200F;
        const bool embeddings = cp >= 0x202A && cp <= 0x202E;
        const bool isolates = cp >= 0x2066 && cp <= 0x2069;
        const bool separators = cp == 0x2028 || cp == 0x2029;
        if (c1 || marks || embeddings || isolates || separators) return true;
    }
    return false;
}

namespace {

// Dotted-quad IPv4 only; nothing for anything else.
std::optional<std::array<int, 4>> Ipv4(std::string_view host) {
    std::array<int, 4> parts{};
    size_t part = 0, digits = 0;
    int value = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0 || ++part > 3) return std::nullopt;
            digits = 0;
            value = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++digits > 3) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 255) return std::nullopt;
        parts[part] = value;
    }
    // "1.2.3" stops at part 2 and "1.2.3." ends with no digits, so neither is a quad.
    if (part != 3 || digits == 0) return std::nullopt;
    return parts;
}

bool PublicIpv4(const std::array<int, 4>& a) {
    const bool loopback = a[0] == 127, unspecified = a[0] == 0, privateA = a[0] == 10;
    const bool privateB = a[0] == 172 && a[1] >= 16 && a[1] <= 31, privateC = a[0] == 192 && a[1] == 168;
    const bool linkLocal = a[0] == 169 && a[1] == 254, shared = a[0] == 100 && a[1] >= 64 && a[1] <= 127;
    const bool reserved = a[0] >= 224;  // multicast and the reserved block above it
    return !(loopback || unspecified || privateA || privateB || privateC || linkLocal || shared || reserved);
}

}  // namespace

bool IsPublicHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (!address.starts_with(kScheme)) return false;
    std::string_view authority = address.substr(kScheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    // IPv6 literals are refused outright: a public picture host has a name.
    if (authority.front() == '[') return false;
    std::string host(authority.substr(0, authority.find(':')));
    // The suffix comparisons below are case-sensitive, and a trailing dot would hide both a quad
    // and a local suffix: "127.0.0.1." has to be judged as 127.0.0.1.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (host.ends_with('.')) host.pop_back();
    if (host.empty()) return false;
    // A quad is settled by its range alone and never reaches the name rules.
    if (auto ip = Ipv4(host)) return PublicIpv4(*ip);
    if (host.find('.') == std::string::npos) return false;  // a bare name resolves only locally
    for (std::string_view local : {".localhost", ".local", ".internal", ".lan", ".home.arpa", ".localdomain"})
        if (host.ends_with(local)) return false;
    return IsAsciiWordOf(host, ".-");
}

// Empty text passes, so a caller that needs content must check for that itself.
bool IsAsciiWordOf(std::string_view text, std::string_view extra) {
    for (char c : text) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::optional<int64_t> ParseDecimal(std::string_view text, int64_t low, int64_t high) {
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the conversion cannot
    // overflow and its result code needs no check. Leading zeros count towards the limit.
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace kv::services::TextRules
