#pragma once
#include "platform/net/NetClient.h"

namespace kv {

// The game's one connection to the rooms relay. It outlives scenes and races: the next search
// reuses it.
class OnlineNet {
public:
    static constexpr const char* kGameVersion = "v1.0";

    // Made on first use with the relay of the game's settings and the preference store.
    static NetClient& Client();
    // Closes the connection and forgets the client (tests, and the end of the process).
    static void Shutdown();
};

}  // namespace kv
