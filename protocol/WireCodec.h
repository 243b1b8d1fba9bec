#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/WireMessage.h"

namespace kv::relay {

// The binary form of WireMessage: a type byte, then that type's fields in a fixed order
// (little-endian integers, u16-length strings, u16-length byte arrays, u8-counted lists).
class WireCodec {
public:
    // False when a field is over its bound; *out is then unspecified.
    static bool Encode(const WireMessage& message, std::vector<uint8_t>* out);
    // False with a reason for anything malformed: unknown type, truncation, a field over its
    // bound, control characters in a name, or trailing bytes.
    static bool Decode(std::span<const uint8_t> data, WireMessage* out, std::string* error);
};

}  // namespace kv::relay
