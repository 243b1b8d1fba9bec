#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/WireMessage.h"

namespace kv::relay {

struct RoomMember {
    uint32_t peer = 0;   // the relay's connection id
    uint16_t actor = 0;  // number inside the room, never reused while the room lives
    std::string name;
};

// A room as the relay keeps it in memory; the registry owns every instance.
struct Room {
    std::string name;
    uint64_t serial = 0;  // creation order, oldest first for random joins
    uint8_t maxPlayers = 2;
    bool visible = true;
    bool open = true;
    uint16_t master = 0;
    uint16_t nextActor = 1;
    std::vector<RoomMember> members;
    std::vector<WireMessage> creations;  // networked creations replayed to joiners

    bool IsFull() const { return members.size() >= maxPlayers; }
    bool Listed() const { return visible && open; }
    const RoomMember* Find(uint32_t peer) const {
        auto it = std::find_if(members.begin(), members.end(), [&](const RoomMember& m) { return m.peer == peer; });
        return it == members.end() ? nullptr : &*it;
    }
    const RoomMember* MasterMember() const {
        auto it = std::find_if(members.begin(), members.end(), [&](const RoomMember& m) { return m.actor == master; });
        return it == members.end() ? nullptr : &*it;
    }
};

}  // namespace kv::relay
