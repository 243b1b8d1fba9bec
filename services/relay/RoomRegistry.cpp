/*
 * Keeps the rooms and a peer-to-room index in step, so that a peer sits in at most one room.
 * Create, Join and JoinRandom check their conditions and then meet in Admit, which records both
 * sides of a membership; Leave undoes both and drops a room with its last member. Nothing here
 * takes a lock, so calls on one registry must not overlap.
 */
#include "services/relay/RoomRegistry.h"

#include <algorithm>

#include "protocol/WireLimits.h"

namespace kv::relay {

RoomRegistry::Joined RoomRegistry::Create(uint32_t peer, const std::string& name, uint8_t maxPlayers,
                                          bool visible, bool open, const std::string& playerName) {
    if (roomOfPeer_.count(peer)) return {nullptr, Refusal::AlreadyInRoom};
    if (maxPlayers > kMaxRoomPlayers) return {nullptr, Refusal::BadMaxPlayers};
    // FreshName skips names in use, so the NameTaken check can turn away a caller's name but not a
    // generated one.
    std::string roomName = name.empty() ? FreshName() : name;
    if (rooms_.count(roomName)) return {nullptr, Refusal::NameTaken};
    // operator[] inserts the room here, so the refusals above must come first, or a refused call
    // would leave an empty room behind.
    Room& room = rooms_[roomName];
    room.name = roomName;
    room.serial = nextSerial_++;
    room.maxPlayers = maxPlayers == 0 ? static_cast<uint8_t>(kMaxRoomPlayers) : maxPlayers;
    room.visible = visible;
    room.open = open;
    Joined joined = Admit(room, peer, playerName);
    room.master = joined.actor;
    return joined;
}

RoomRegistry::Joined RoomRegistry::Join(uint32_t peer, const std::string& name, const std::string& playerName) {
    if (roomOfPeer_.count(peer)) return {nullptr, Refusal::AlreadyInRoom};
    auto it = rooms_.find(name);
    if (it == rooms_.end()) return {nullptr, Refusal::NoSuchRoom};
    if (!it->second.open) return {nullptr, Refusal::Closed};
    if (it->second.IsFull()) return {nullptr, Refusal::Full};
    return Admit(it->second, peer, playerName);
}

RoomRegistry::Joined RoomRegistry::JoinRandom(uint32_t peer, const std::string& playerName) {
    if (roomOfPeer_.count(peer)) return {nullptr, Refusal::AlreadyInRoom};
    Room* best = nullptr;
    for (auto& [name, room] : rooms_) {
        // rooms_ runs in name order, so age has to come from the serial: among candidates with
        // serials 7, 3 and 5, the one with 3 wins.
        if (room.Listed() && !room.IsFull() && (!best || room.serial < best->serial)) best = &room;
    }
    if (!best) return {nullptr, Refusal::NoOpenRoom};
    return Admit(*best, peer, playerName);
}

RoomRegistry::Joined RoomRegistry::Admit(Room& room, uint32_t peer, const std::string& playerName) {
    // Actor numbers only grow; view ids derive from them, so they must fit the id range.
    if (room.nextActor >= UINT32_MAX / kViewsPerActor || room.nextActor == UINT16_MAX) return {nullptr, Refusal::Full};
    uint16_t actor = room.nextActor++;
    // Appending keeps members in joining order, which Leave relies on when it hands the master
    // role to the front one.
    room.members.push_back({peer, actor, playerName});
    roomOfPeer_[peer] = room.name;
    return {&room, Refusal::None, actor};
}

std::optional<RoomRegistry::Left> RoomRegistry::Leave(uint32_t peer) {
    auto where = roomOfPeer_.find(peer);
    if (where == roomOfPeer_.end()) return std::nullopt;
    Room& room = rooms_.at(where->second);
    roomOfPeer_.erase(where);
    // The result is used without an end check: Admit adds the index entry and the member together,
    // so an indexed peer is found as long as users of RoomOf leave members alone.
    auto member = std::find_if(room.members.begin(), room.members.end(), [&](const RoomMember& m) { return m.peer == peer; });
    Left left;
    left.roomName = room.name;
    left.actor = member->actor;
    room.members.erase(member);
    std::erase_if(room.creations, [&](const WireMessage& c) { return c.actor == left.actor; });
    if (room.members.empty()) {
        left.roomDied = true;
        // room dangles after this erase, hence the early return; for a dead room master stays 0
        // and remaining stays empty.
        rooms_.erase(left.roomName);
        return left;
    }
    if (room.master == left.actor) {
        // The longest-standing member takes over.
        room.master = room.members.front().actor;
        left.masterChanged = true;
    }
    left.master = room.master;
    for (const RoomMember& m : room.members) left.remaining.push_back(m.peer);
    return left;
}

// The pointer stays valid until the room's last member leaves and Leave erases the room.
Room* RoomRegistry::RoomOf(uint32_t peer) {
    auto it = roomOfPeer_.find(peer);
    return it == roomOfPeer_.end() ? nullptr : &rooms_.at(it->second);
}

std::vector<WireRoom> RoomRegistry::Listing() const {
    std::vector<const Room*> listed;
    for (const auto& [name, room] : rooms_) {
        if (room.Listed()) listed.push_back(&room);
    }
    // Sorted before the cut, so the cap drops the newest rooms and not those late in name order.
    std::sort(listed.begin(), listed.end(), [](const Room* a, const Room* b) { return a->serial < b->serial; });
    if (listed.size() > kMaxListedRooms) listed.resize(kMaxListedRooms);
    std::vector<WireRoom> out;
    for (const Room* r : listed) out.push_back({r->name, static_cast<uint8_t>(r->members.size()), r->maxPlayers});
    return out;
}

std::string RoomRegistry::FreshName() {
    std::string name;
    do {
        name = "Room" + std::to_string(nextNameNumber_++);
    } while (rooms_.count(name));
    return name;
}

const char* RoomRegistry::Explain(Refusal refusal) {
    switch (refusal) {
    case Refusal::None: return "accepted";
    case Refusal::AlreadyInRoom: return "already in a room";
    case Refusal::BadMaxPlayers: return "a room holds at most 16 players";
    case Refusal::NameTaken: return "room name already exists";
    case Refusal::NoSuchRoom: return "no room of that name";
    case Refusal::Closed: return "room is closed";
    case Refusal::Full: return "room is full";
    case Refusal::NoOpenRoom: return "no open room to join";
    }
    return "refused";
}

}  // namespace kv::relay
