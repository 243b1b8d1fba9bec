#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv::relay {

enum class MessageType : uint8_t {
    // client to relay
    Hello = 1,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetRoomOpen,
    StatusRequest,
    // relay to client
    Welcome,
    Refused,
    RoomJoined,
    JoinFailed,
    PlayerJoined,
    PlayerLeft,
    RoomLeft,
    RoomList,
    RoomOpenChanged,
    StatusReply,
    // both ways: the relay stamps the sender's actor number when it forwards
    Rpc,
    Create,
    Stream,
};
inline constexpr uint8_t kLastMessageType = static_cast<uint8_t>(MessageType::Stream);

enum class RpcTarget : uint8_t { All = 0, Others = 1, MasterClient = 2 };
enum class ArgKind : uint8_t { None = 0, Text = 1, Bytes = 2 };
// Which request a JoinFailed answers.
enum class JoinKind : uint8_t { Random = 0, Named = 1, Create = 2 };

struct WirePlayer {
    uint16_t actor = 0;
    std::string name;
    bool operator==(const WirePlayer&) const = default;
};

struct WireRoom {
    std::string name;
    uint8_t players = 0;
    uint8_t maxPlayers = 0;
    bool operator==(const WireRoom&) const = default;
};

// One message of either direction. Which fields travel depends on the type (see WireCodec.cpp);
// the rest keep their defaults.
struct WireMessage {
    MessageType type = MessageType::Hello;
    uint32_t number = 0;   // protocol version (Hello), view id (Rpc, Create, Stream)
    uint16_t actor = 0;    // own actor (RoomJoined), the player concerned, or the sender
    uint16_t master = 0;   // the master client's actor
    uint8_t maxPlayers = 0;
    uint8_t code = 0;      // RpcTarget, JoinKind or interest group
    uint8_t argKind = 0;   // ArgKind of an Rpc
    bool visible = true;
    bool open = true;
    bool created = false;  // RoomJoined: the joiner created the room
    std::string text;      // game version, room, method, template name, reason or status
    std::string name;      // player name
    std::vector<uint8_t> bytes;
    std::vector<WirePlayer> players;
    std::vector<WireRoom> rooms;
    bool operator==(const WireMessage&) const = default;

    static WireMessage Of(MessageType type) {
        WireMessage m;
        m.type = type;
        return m;
    }
};

}  // namespace kv::relay
