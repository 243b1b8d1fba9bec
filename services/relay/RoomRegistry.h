#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/relay/Room.h"

namespace kv::relay {

// Rooms and their membership, without any networking: the relay turns each outcome into messages.
class RoomRegistry {
public:
    enum class Refusal { None, AlreadyInRoom, BadMaxPlayers, NameTaken, NoSuchRoom, Closed, Full, NoOpenRoom };

    struct Joined {
        Room* room = nullptr;  // null when refused
        Refusal refusal = Refusal::None;
        uint16_t actor = 0;
    };

    struct Left {
        std::string roomName;
        uint16_t actor = 0;
        uint16_t master = 0;  // master after the leave (changed when the master left)
        bool masterChanged = false;
        bool roomDied = false;
        std::vector<uint32_t> remaining;
    };

    // An empty name lets the registry choose one; maxPlayers 0 means the largest room allowed.
    Joined Create(uint32_t peer, const std::string& name, uint8_t maxPlayers, bool visible, bool open,
                  const std::string& playerName);
    Joined Join(uint32_t peer, const std::string& name, const std::string& playerName);
    // The oldest visible, open room with a free place.
    Joined JoinRandom(uint32_t peer, const std::string& playerName);
    std::optional<Left> Leave(uint32_t peer);

    Room* RoomOf(uint32_t peer);
    // Visible, open rooms in creation order, at most the wire's list bound.
    std::vector<WireRoom> Listing() const;
    const std::map<std::string, Room>& Rooms() const { return rooms_; }

    static const char* Explain(Refusal refusal);

private:
    Joined Admit(Room& room, uint32_t peer, const std::string& playerName);
    std::string FreshName();

    std::map<std::string, Room> rooms_;
    std::unordered_map<uint32_t, std::string> roomOfPeer_;
    uint64_t nextSerial_ = 1;
    uint64_t nextNameNumber_ = 1;
};

}  // namespace kv::relay
