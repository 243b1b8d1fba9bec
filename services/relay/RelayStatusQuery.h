#pragma once
#include <cstdint>
#include <string>

namespace kv::relay {

// Asks a running relay for its status text (what --status prints).
class RelayStatusQuery {
public:
    static bool Fetch(const std::string& host, uint16_t port, uint32_t timeoutMs, std::string* status,
                      std::string* error);
};

}  // namespace kv::relay
