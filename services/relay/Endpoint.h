#pragma once
#include <cstdint>
#include <string>

namespace kv::relay {

// A "HOST:PORT" address as the command line gives it.
struct Endpoint {
    std::string host;
    uint16_t port = 0;

    // False with a reason for a missing host, a missing colon or a port outside 0..65535.
    static bool Parse(const std::string& text, Endpoint* out, std::string* error);
};

}  // namespace kv::relay
