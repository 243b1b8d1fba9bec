#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kv {

using NetBytes = std::vector<uint8_t>;

// The argument of a remote call: none, a string or a byte array.
using NetArg = std::variant<std::monostate, std::string, NetBytes>;

enum class NetTarget : uint8_t { All = 0, Others = 1, MasterClient = 2 };

struct NetRoomOptions {
    uint8_t maxPlayers = 2;  // 0: as many as the relay allows
    bool isVisible = true;
    bool isOpen = true;
};

struct NetRoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
};

struct NetPlayer {
    int actor = 0;
    std::string name;
};

// One relay the client may use; with several, the first to answer is the best and is remembered.
struct NetRegion {
    std::string name;
    std::string host;
    uint16_t port = 5055;
};

}  // namespace kv
