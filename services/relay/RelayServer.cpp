/*
 * Relays messages between peers that share a room, over one ENet host. Service is the heartbeat:
 * it receives, hands each event to the connect, disconnect or receive handler, flushes what they
 * queued, then does the housekeeping. A peer connects, says hello, waits in the lobby and enters
 * rooms kept by the registry; its messages are decoded, stamped with its actor number and encoded
 * once for all receivers. Peers are known by a numeric id stored in ENet's data pointer. Nothing
 * here locks, so calls on one server must not overlap.
 */
#include "services/relay/RelayServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "services/relay/PeerSlotWindow.h"
#include "services/relay/RoomRegistry.h"
#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"

namespace kv::relay {
namespace {

bool InitEnet() {
    // A function-local static runs its initialiser once, even with several servers in the process,
    // and a failure is remembered rather than retried.
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

bool IsLoopback(const ENetAddress& address) {
    return (ENET_NET_TO_HOST_32(address.host) >> 24) == 127;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

using SteadyClock = std::chrono::steady_clock;

// Room requests that were refused for their rate before the peer is expelled.
constexpr int kMaxRefusedRoomOps = 200;
// A hello normally follows the connection within a round trip; until then a peer is not evicted.
constexpr int kHelloGraceMs = 250;

// What the relay knows of one connection. An expelled peer stays in the map until ENet reports its
// disconnect, but it is sent nothing more and its messages are ignored.
struct Peer {
    ENetPeer* enet = nullptr;
    uint32_t id = 0;
    std::string address;
    bool greeted = false;
    bool expelled = false;
    std::string ip;
    SteadyClock::time_point connectedAt{};
    double roomTokens = 0;
    SteadyClock::time_point tokensAt{};
    int refusedRoomOps = 0;
    // Counting ENet's queues walks lists, so the backlog is counted again every kBacklogCheckEvery sends.
    uint32_t sendsSinceCheck = 0;
    // The last counted value, not a live one: up to 63 sends can pass before a change in the
    // queues is seen.
    size_t backlog = 0;
};

constexpr uint32_t kBacklogCheckEvery = 64;

std::string IpText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return ip;
}

// Messages ENet still holds for the peer: queued and sent but not yet acknowledged.
size_t Backlog(ENetPeer* peer) {
    return enet_list_size(&peer->outgoingCommands) + enet_list_size(&peer->sentReliableCommands);
}

}  // namespace

// All state of a running relay. Handlers hold references into peers while they send, so sending
// must never erase a peer; those that fall behind are noted in slowPeers and removed later by
// Service.
struct RelayServer::Impl {
    RelayOptions options;
    ENetHost* host = nullptr;
    std::optional<PeerSlotWindow> slots;
    bool slotsChanged = false;  // a peer came or went since the window was last fitted
    RoomRegistry registry;
    std::unordered_map<uint32_t, Peer> peers;
    // Ids start at 1, which leaves 0 free to mean "nobody" in PeersOf.
    uint32_t nextPeerId = 1;
    uint64_t dropped = 0;
    std::unordered_map<std::string, size_t> peersPerIp;
    uint64_t refusedConnections = 0, silentDropped = 0;
    // May name the same peer several times, once for each reliable message it could not take.
    std::vector<uint32_t> slowPeers;
    bool lobbyDirty = false;
    SteadyClock::time_point lobbySentAt{};
    SteadyClock::time_point sweptAt{};
    // Reused for every forwarded message, so forwarding allocates nothing of its own.
    std::vector<uint8_t> encoded;
    std::vector<uint32_t> memberScratch;

    void Log(const std::string& line) {
        if (options.log) {
            options.log(line);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

    // --- sending ---------------------------------------------------------------------------

    ENetPacket* Packet(const WireMessage& m, uint8_t channel) {
        if (!WireCodec::Encode(m, &encoded)) return nullptr;
        // Without the fragment flag ENet would send an unreliable packet larger than the MTU as
        // reliable fragments, and one lost piece would hold up the stream.
        uint32_t flags = channel == kStreamChannel ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
        // ENet copies the bytes, so the shared buffer can be overwritten by the next message while
        // this packet is still queued.
        return enet_packet_create(encoded.data(), encoded.size(), flags);
    }

    // One packet shared by every receiver; ENet frees it after the last send.
    void SendTo(const std::vector<uint32_t>& receivers, const WireMessage& m, uint8_t channel = kReliableChannel) {
        if (receivers.empty()) return;
        ENetPacket* packet = Packet(m, channel);
        if (!packet) return;
        bool queued = false;
        for (uint32_t id : receivers) {
            auto it = peers.find(id);
            if (it == peers.end() || it->second.expelled) continue;
            // A peer that does not read its messages must not make the relay hold them without end.
            Peer& receiver = it->second;
            // Counted before the limit is tested, so a peer over the limit is still measured again
            // after 64 attempts and gets stream messages once its queue has drained.
            if (++receiver.sendsSinceCheck >= kBacklogCheckEvery) {
                receiver.sendsSinceCheck = 0;
                receiver.backlog = Backlog(receiver.enet);
            }
            if (receiver.backlog >= options.maxQueuedPerPeer) {
                // Dropped after the event at hand: a leave now would change the rooms under the caller.
                if (channel == kStreamChannel) ++dropped;
                else slowPeers.push_back(id);
                continue;
            }
            // The send stands to the right of |=, so it runs for each receiver even after an
            // earlier one succeeded.
            queued |= enet_peer_send(it->second.enet, channel, packet) == 0;
        }
        // ENet takes ownership only through a successful send; with none, nobody else would free
        // the packet.
        if (!queued) enet_packet_destroy(packet);
    }

    void Send(uint32_t id, const WireMessage& m) { SendTo({id}, m); }

    // The members but one, in a buffer reused until the next call.
    const std::vector<uint32_t>& PeersOf(const Room& room, uint32_t except = 0) {
        // The returned list is this buffer, so a caller must finish with it before calling again.
        // SendTo can read it directly because it never calls PeersOf.
        memberScratch.clear();
        for (const RoomMember& member : room.members) {
            if (member.peer != except) memberScratch.push_back(member.peer);
        }
        return memberScratch;
    }

    void DropSlowPeers() {
        std::vector<uint32_t> slow;
        // Swapped out first, because dropping a peer tells its room, and that can add further slow
        // peers to the list. Those wait for the next round.
        slow.swap(slowPeers);
        for (uint32_t id : slow) DropTooSlow(id);
    }

    void DropTooSlow(uint32_t id) {
        auto it = peers.find(id);
        // Repeated ids end here, as the first pass already erased the peer.
        if (it == peers.end() || it->second.expelled) return;
        Log("peer " + std::to_string(id) + " dropped: " + std::to_string(Backlog(it->second.enet)) +
            " messages waiting, it does not keep up");
        it->second.expelled = true;
        enet_peer_disconnect_now(it->second.enet, 0);
        Forget(id);
    }

    // Erases a peer whose ENet side is already reset (no disconnect event follows).
    void Forget(uint32_t id) {
        auto it = peers.find(id);
        if (it == peers.end()) return;
        slotsChanged = true;
        // Leaving the room and releasing the address both come before the erase, since the address
        // text lives in the entry.
        LeaveRoom(id);
        ReleaseIp(it->second.ip);
        peers.erase(it);
    }

    void ReleaseIp(const std::string& ip) {
        auto found = peersPerIp.find(ip);
        // Entries are removed at zero, so the map holds no addresses that have gone.
        if (found != peersPerIp.end() && --found->second == 0) peersPerIp.erase(found);
    }

    // Lobby lists are coalesced: a burst of room changes sends one list, at most every lobbyUpdateMs.
    void SendRoomListToLobby() { lobbyDirty = true; }

    // True when a list was queued.
    bool FlushLobbyList(SteadyClock::time_point now) {
        // The flag stays set while the interval runs, so a change made too early is sent later
        // rather than lost.
        if (!lobbyDirty || now - lobbySentAt < std::chrono::milliseconds(options.lobbyUpdateMs)) return false;
        lobbyDirty = false;
        lobbySentAt = now;
        std::vector<uint32_t> lobby;
        for (auto& [id, peer] : peers) {
            if (peer.greeted && !peer.expelled && !registry.RoomOf(id)) lobby.push_back(id);
        }
        WireMessage list = WireMessage::Of(MessageType::RoomList);
        list.rooms = registry.Listing();
        SendTo(lobby, list);
        return true;
    }

    // Tells the peer why, then lets the goodbye go out after that message.
    void Expel(Peer& peer, const std::string& reason) {
        if (peer.expelled) return;
        WireMessage refusal = WireMessage::Of(MessageType::Refused);
        refusal.text = reason.substr(0, kMaxReasonLength);
        // Sent before the flag is set, because SendTo skips expelled peers and the reason would
        // never leave.
        Send(peer.id, refusal);
        peer.expelled = true;
        // This disconnect waits for queued messages and ends in a disconnect event, where
        // OnDisconnect erases the entry and releases the address. The peer leaves its room right
        // away.
        enet_peer_disconnect_later(peer.enet, 0);
        Log("peer " + std::to_string(peer.id) + " refused: " + reason);
        LeaveRoom(peer.id);
    }

    // --- events ----------------------------------------------------------------------------

    void RefuseConnection(ENetPeer* enet, const std::string& why) {
        enet_peer_disconnect_now(enet, 0);
        slotsChanged = true;
        // Floods would fill the log: the first refusal and then every power of two are written.
        ++refusedConnections;
        // A power of two has a single bit set: 8 & 7 is 0 and is logged, 6 & 5 is 4 and is not.
        if ((refusedConnections & (refusedConnections - 1)) == 0)
            Log("connection from " + AddressText(enet->address) + " refused: " + why + " (" +
                std::to_string(refusedConnections) + " refused so far)");
    }

    // Makes room for a newcomer at the cost of the peer that has been silent longest, but never of
    // one that connected so recently that its hello may still be on its way.
    void DropOldestPending() {
        Peer* oldest = nullptr;
        for (auto& [id, peer] : peers)
            if (!peer.greeted && !peer.expelled && (!oldest || peer.connectedAt < oldest->connectedAt)) oldest = &peer;
        // If even the oldest is within the grace time, nobody is evicted and the newcomer is still
        // admitted, so the pending limit can be exceeded for a moment.
        if (!oldest || SteadyClock::now() - oldest->connectedAt < std::chrono::milliseconds(kHelloGraceMs)) return;
        ++silentDropped;
        // ENet raises no event for an immediate disconnect, so Forget has to do the bookkeeping.
        enet_peer_disconnect_now(oldest->enet, 0);
        Forget(oldest->id);
    }

    size_t PendingPeers() const {
        size_t pending = 0;
        for (const auto& [id, peer] : peers) pending += !peer.greeted && !peer.expelled ? 1 : 0;
        return pending;
    }

    // Peers that connected and never said hello are dropped, so they cannot hold slots for ever.
    void SweepSilentPeers(SteadyClock::time_point now) {
        if (now - sweptAt < std::chrono::milliseconds(50)) return;
        sweptAt = now;
        // A handshake that never finishes frees its slot without an event: the window narrows now and then.
        slotsChanged = true;
        // Collected first, because Forget erases from the map being walked.
        std::vector<uint32_t> silent;
        for (const auto& [id, peer] : peers)
            if (!peer.greeted && !peer.expelled && now - peer.connectedAt > std::chrono::milliseconds(options.helloDeadlineMs))
                silent.push_back(id);
        for (uint32_t id : silent) {
            ++silentDropped;
            enet_peer_disconnect_now(peers[id].enet, 0);
            Forget(id);
        }
        if (!silent.empty())
            Log(std::to_string(silent.size()) + " peers dropped: no hello within " + std::to_string(options.helloDeadlineMs) +
                " ms (" + std::to_string(silentDropped) + " so far)");
    }

    // A token bucket per peer for room requests.
    bool TakeRoomToken(Peer& peer) {
        auto now = SteadyClock::now();
        double elapsed = std::chrono::duration<double>(now - peer.tokensAt).count();
        peer.tokensAt = now;
        // Tokens grow with the time since the last request and stop at the burst size. At 2 per
        // second, a peer with 0.5 tokens that waits 1.5 seconds has 3.5, if the burst allows that
        // many.
        peer.roomTokens = std::min(options.roomOpsBurst, peer.roomTokens + elapsed * options.roomOpsPerSecond);
        if (peer.roomTokens >= 1) {
            peer.roomTokens -= 1;
            return true;
        }
        // The count is never lowered, so refusals add up over the whole connection; the 201st
        // expels the peer.
        if (++peer.refusedRoomOps > kMaxRefusedRoomOps) Expel(peer, "too many room requests");
        return false;
    }

    void OnConnect(ENetPeer* enet) {
        slotsChanged = true;
        std::string ip = IpText(enet->address);
        // Tested before any eviction, so a connection that is refused anyway does not cost a
        // waiting peer its place.
        if (peersPerIp[ip] >= options.maxPeersPerAddress) {
            RefuseConnection(enet, "too many connections from this address");
            return;
        }
        if (PendingPeers() >= options.maxPendingPeers) DropOldestPending();
        ++peersPerIp[ip];
        uint32_t id = nextPeerId++;
        // ENet hands this pointer back with each later event; it holds the id itself, not an
        // address, so it cannot dangle once the entry is erased.
        enet->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        // Zero selects ENet's default retry limit. With equal bounds, a peer that stops
        // acknowledging reliable data is dropped after peerTimeoutMs however its round trip was
        // measured.
        enet_peer_timeout(enet, 0, options.peerTimeoutMs, options.peerTimeoutMs);
        Peer& peer = peers[id];
        peer = Peer{};
        peer.enet = enet;
        peer.id = id;
        peer.address = AddressText(enet->address);
        peer.ip = ip;
        peer.connectedAt = peer.tokensAt = SteadyClock::now();
        // Starts with a full bucket, so a new peer can make its first room requests at once.
        peer.roomTokens = options.roomOpsBurst;
        Log("peer " + std::to_string(id) + " connected from " + peer.address);
    }

    void OnDisconnect(ENetPeer* enet, uint32_t data) {
        slotsChanged = true;
        uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(enet->data));
        auto it = peers.find(id);
        // A peer that Forget already removed has no entry, and its room and address count must not
        // be released twice.
        if (it == peers.end()) return;
        LeaveRoom(id);
        Log("peer " + std::to_string(id) + (data == kDisconnectGoodbye ? " disconnected" : " lost (timed out or dropped)"));
        ReleaseIp(it->second.ip);
        peers.erase(it);
    }

    void OnReceive(ENetPeer* enet, const ENetPacket& packet) {
        uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(enet->data));
        auto it = peers.find(id);
        // Messages can still arrive between the expulsion and the end of the connection; they are
        // ignored.
        if (it == peers.end() || it->second.expelled) return;
        Peer& peer = it->second;
        WireMessage m;
        std::string error;
        if (!WireCodec::Decode(std::span<const uint8_t>(packet.data, packet.dataLength), &m, &error)) {
            Expel(peer, "malformed message: " + error);
            return;
        }
        Dispatch(peer, m);
    }

    void Dispatch(Peer& peer, WireMessage& m) {
        // A status request needs no hello, but it does not count as one either: a peer that only
        // asks for status is dropped at the hello deadline.
        if (!peer.greeted && m.type != MessageType::Hello && m.type != MessageType::StatusRequest) {
            Expel(peer, "hello expected first");
            return;
        }
        bool roomOp = m.type == MessageType::CreateRoom || m.type == MessageType::JoinRoom ||
                      m.type == MessageType::JoinRandom || m.type == MessageType::LeaveRoom ||
                      m.type == MessageType::SetRoomOpen;
        // The token is taken before the registry is touched, so a flood of room requests changes
        // no room and sends nothing to other peers.
        if (roomOp && !TakeRoomToken(peer)) return RefuseRoomOp(peer, m.type);
        switch (m.type) {
        case MessageType::Hello: return OnHello(peer, m);
        case MessageType::StatusRequest: return OnStatusRequest(peer);
        case MessageType::CreateRoom:
            return Answer(peer, JoinKind::Create, registry.Create(peer.id, m.text, m.maxPlayers, m.visible, m.open, m.name), m.text);
        case MessageType::JoinRoom:
            return Answer(peer, JoinKind::Named, registry.Join(peer.id, m.text, m.name), m.text);
        case MessageType::JoinRandom:
            return Answer(peer, JoinKind::Random, registry.JoinRandom(peer.id, m.name), "");
        case MessageType::LeaveRoom:
            // A leave from a peer that is in no room gets no answer.
            if (LeaveRoom(peer.id)) {
                Send(peer.id, WireMessage::Of(MessageType::RoomLeft));
                // Back in the lobby: its list comes at once, not with the next coalesced one.
                WireMessage list = WireMessage::Of(MessageType::RoomList);
                list.rooms = registry.Listing();
                Send(peer.id, list);
            }
            return;
        case MessageType::SetRoomOpen: return OnSetRoomOpen(peer, m.open);
        case MessageType::Rpc: return OnRpc(peer, m);
        case MessageType::Create: return OnCreate(peer, m);
        case MessageType::Stream: return OnStream(peer, m);
        default: Expel(peer, "unexpected message type " + std::to_string(static_cast<int>(m.type)));
        }
    }

    void RefuseRoomOp(Peer& peer, MessageType type) {
        ++dropped;
        // Taking the token may just have expelled the peer, which has then been told its reason
        // already.
        if (peer.expelled) return;
        JoinKind kind = JoinKind::Random;
        if (type == MessageType::CreateRoom) kind = JoinKind::Create;
        else if (type == MessageType::JoinRoom) kind = JoinKind::Named;
        else if (type != MessageType::JoinRandom) return;  // leaves and open/close are only dropped
        WireMessage failed = WireMessage::Of(MessageType::JoinFailed);
        failed.code = static_cast<uint8_t>(kind);
        failed.text = "too many room requests: slow down";
        Send(peer.id, failed);
    }

    void OnHello(Peer& peer, const WireMessage& m) {
        if (peer.greeted) return Expel(peer, "second hello");
        if (m.number != kProtocolVersion)
            return Expel(peer, "relay speaks protocol " + std::to_string(kProtocolVersion) + ", client speaks " + std::to_string(m.number));
        if (m.text != options.gameVersion)
            return Expel(peer, "game version " + Quoted(m.text) + " is not served here; this relay serves " + Quoted(options.gameVersion));
        size_t greeted = 0;
        for (const auto& [id, other] : peers) greeted += other.greeted && !other.expelled ? 1 : 0;
        // The asking peer is not greeted yet and so is not counted: with maxPeers 100, the hello
        // that finds 100 others greeted is refused.
        if (greeted >= options.maxPeers) return Expel(peer, "the relay is full: try again later");
        peer.greeted = true;
        Send(peer.id, WireMessage::Of(MessageType::Welcome));
        WireMessage list = WireMessage::Of(MessageType::RoomList);
        list.rooms = registry.Listing();
        Send(peer.id, list);
    }

    void OnStatusRequest(Peer& peer) {
        // The status names peers' addresses, so only the machine itself may ask.
        if (!IsLoopback(peer.enet->address)) return Expel(peer, "status is served to local peers only");
        std::string status = Status();
        // Peers are listed after rooms, so a long status loses its peer lines first.
        if (status.size() > kMaxStatusLength) status.resize(kMaxStatusLength);
        WireMessage reply = WireMessage::Of(MessageType::StatusReply);
        reply.text = std::move(status);
        Send(peer.id, reply);
    }

    // Finishes all three ways into a room. The newcomer gets the room's state first, then the
    // buffered creations, and only then do the other members hear of it.
    void Answer(Peer& peer, JoinKind kind, const RoomRegistry::Joined& joined, const std::string& asked) {
        if (!joined.room) {
            const char* why = RoomRegistry::Explain(joined.refusal);
            WireMessage failed = WireMessage::Of(MessageType::JoinFailed);
            failed.code = static_cast<uint8_t>(kind);
            failed.text = why;
            Send(peer.id, failed);
            Log("peer " + std::to_string(peer.id) + " refused " + KindText(kind) + (asked.empty() ? "" : " " + Quoted(asked)) + ": " + why);
            return;
        }
        const Room& room = *joined.room;
        // Dereferenced without a check: a successful join means the registry has listed the peer
        // as a member.
        const RoomMember& me = *room.Find(peer.id);
        WireMessage welcome = WireMessage::Of(MessageType::RoomJoined);
        welcome.text = room.name;
        welcome.actor = me.actor;
        welcome.master = room.master;
        welcome.maxPlayers = room.maxPlayers;
        welcome.visible = room.visible;
        welcome.open = room.open;
        welcome.created = kind == JoinKind::Create;
        for (const RoomMember& member : room.members) welcome.players.push_back({member.actor, member.name});
        Send(peer.id, welcome);
        // Replays what was created before the peer came. The reliable channel keeps order, so
        // these arrive after RoomJoined and before later traffic from the room.
        for (const WireMessage& creation : room.creations) Send(peer.id, creation);
        WireMessage arrival = WireMessage::Of(MessageType::PlayerJoined);
        arrival.actor = me.actor;
        arrival.name = me.name;
        // The newcomer is left out, as the player list in its RoomJoined already names it.
        SendTo(PeersOf(room, peer.id), arrival);
        if (kind == JoinKind::Create) {
            Log("room " + Quoted(room.name) + " created by peer " + std::to_string(peer.id) + " (max " + std::to_string(room.maxPlayers) + ")");
        } else {
            Log("peer " + std::to_string(peer.id) + " joined room " + Quoted(room.name) + " (" + std::to_string(room.members.size()) + "/" + std::to_string(room.maxPlayers) + ")");
        }
        SendRoomListToLobby();
    }

    static std::string KindText(JoinKind kind) {
        switch (kind) {
        case JoinKind::Random: return "random join";
        case JoinKind::Named: return "join of";
        case JoinKind::Create: return "creation of";
        }
        return "request";
    }

    // Shared by a request to leave, a disconnect, an expulsion and a drop; false means the peer
    // was in no room, so calling it again does no harm.
    bool LeaveRoom(uint32_t id) {
        std::optional<RoomRegistry::Left> left = registry.Leave(id);
        if (!left) return false;
        if (left->roomDied) {
            Log("room " + Quoted(left->roomName) + " closed: its last member left");
        } else {
            WireMessage departure = WireMessage::Of(MessageType::PlayerLeft);
            departure.actor = left->actor;
            // Sent with every departure, whether or not the master changed, so receivers need not
            // work out the successor.
            departure.master = left->master;
            SendTo(left->remaining, departure);
            Log("peer " + std::to_string(id) + " left room " + Quoted(left->roomName) +
                (left->masterChanged ? ", master is now actor " + std::to_string(left->master) : ""));
        }
        SendRoomListToLobby();
        return true;
    }

    void OnSetRoomOpen(Peer& peer, bool open) {
        Room* room = registry.RoomOf(peer.id);
        if (!room) return Drop();
        const RoomMember* me = room->Find(peer.id);
        if (me->actor != room->master) {
            Log("peer " + std::to_string(peer.id) + " refused opening or closing room " + Quoted(room->name) + ": not the master client");
            return;
        }
        // Setting the present value again is ignored, which saves a broadcast and a new lobby
        // list.
        if (room->open == open) return;
        room->open = open;
        WireMessage changed = WireMessage::Of(MessageType::RoomOpenChanged);
        changed.open = open;
        // The master gets this as well, as confirmation that its request took effect.
        SendTo(PeersOf(*room), changed);
        SendRoomListToLobby();
    }

    // Views of the scene (ids below kViewsPerActor) belong to the master client.
    static bool Owns(const Room& room, uint16_t actor, uint32_t viewId) {
        // View ids come in blocks, one per actor. If a block held 1000 ids, view 2003 would belong
        // to actor 2 and view 5 to block 0, the scene.
        uint32_t owner = viewId / kViewsPerActor;
        return owner == actor || (owner == 0 && actor == room.master);
    }

    void OnRpc(Peer& peer, WireMessage& m) {
        Room* room = registry.RoomOf(peer.id);
        if (!room || m.text.empty()) return Drop();
        // Whatever actor the client wrote is overwritten with the one the room gave it, so a
        // member cannot speak as another. OnCreate and OnStream do the same.
        m.actor = room->Find(peer.id)->actor;
        switch (static_cast<RpcTarget>(m.code)) {
        // The sender is included, so its own call comes back to it through the relay.
        case RpcTarget::All: return SendTo(PeersOf(*room), m);
        case RpcTarget::Others: return SendTo(PeersOf(*room, peer.id), m);
        case RpcTarget::MasterClient: return SendTo({room->MasterMember()->peer}, m);
        }
    }

    void OnCreate(Peer& peer, WireMessage& m) {
        Room* room = registry.RoomOf(peer.id);
        if (!room || m.text.empty()) return Drop();
        m.actor = room->Find(peer.id)->actor;
        // The new view must lie in the sender's own block, and unlike in Owns, being master gives
        // no right to scene ids. The cap bounds both the room's memory and the replay each
        // newcomer receives.
        if (m.number / kViewsPerActor != m.actor || room->creations.size() >= kMaxBufferedCreations) return Drop();
        // Stored after the actor was stamped, so a later replay names the right creator.
        room->creations.push_back(m);
        SendTo(PeersOf(*room, peer.id), m);
    }

    void OnStream(Peer& peer, WireMessage& m) {
        Room* room = registry.RoomOf(peer.id);
        if (!room) return Drop();
        m.actor = room->Find(peer.id)->actor;
        if (!Owns(*room, m.actor, m.number)) return Drop();
        // Goes on the stream channel, where a message may be lost; for receivers that are behind
        // it is skipped and counted instead of getting them dropped.
        SendTo(PeersOf(*room, peer.id), m, kStreamChannel);
    }

    // Items from outside a room or for another's view are not errors of the wire: they are
    // late arrivals after a leave, so they are only counted.
    void Drop() { ++dropped; }

    // Builds a plain text snapshot, one line for each room and peer after the totals. Expelled
    // peers whose disconnect is still pending are included.
    std::string Status() const {
        std::ostringstream out;
        out << "rooms " << registry.Rooms().size() << ", peers " << peers.size() << ", dropped " << dropped << "\n";
        for (const auto& [name, room] : registry.Rooms()) {
            out << "room " << Quoted(name) << " " << room.members.size() << "/" << int(room.maxPlayers)
                << (room.open ? " open" : " closed") << (room.visible ? "" : " hidden") << " master " << room.master << ":";
            for (const RoomMember& m : room.members) out << " " << m.actor << "=" << Quoted(m.name) << "(peer " << m.peer << ")";
            out << "\n";
        }
        for (const auto& [id, peer] : peers) {
            out << "peer " << id << " " << peer.address << (peer.greeted ? "" : " (greeting)") << "\n";
        }
        return out.str();
    }
};

RelayServer::RelayServer() : impl_(std::make_unique<Impl>()) {}
RelayServer::~RelayServer() { Stop(); }

bool RelayServer::Start(RelayOptions options, std::string* error) {
    if (!InitEnet()) {
        *error = "ENet failed to initialise";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, options.host.c_str()) != 0) {
        *error = "cannot resolve listen host " + Quoted(options.host);
        return false;
    }
    address.port = options.port;
    // Slots for peers still greeting come on top, so silent peers never take a greeted one's place.
    impl_->host = enet_host_create(&address, std::min<size_t>(options.maxPeers + options.maxPendingPeers, 4095),
                                   kChannelCount, 0, 0);
    if (!impl_->host) {
        *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        return false;
    }
    // ENet refuses larger packets before they are assembled, which bounds the memory one message
    // can claim.
    impl_->host->maximumPacketSize = kMaxMessageBytes;
    // Narrows the visible slots at once; from here on peerCount is the window's to change, and it
    // keeps the full count as its capacity.
    impl_->slots.emplace(impl_->host);
    // Moved in before the first log line, because the log callback is one of the options.
    impl_->options = std::move(options);
    impl_->Log("relay listening on " + AddressText(impl_->host->address) + " for game version " +
               Quoted(impl_->options.gameVersion));
    return true;
}

// Reports 0 before a successful start and after Stop.
uint16_t RelayServer::Port() const { return impl_->host ? impl_->host->address.port : 0; }

void RelayServer::Service(uint32_t waitMs) {
    if (!impl_->host) return;
    ENetEvent event;
    // One receive (up to ENet's 256 datagrams), then the events it queued: draining with
    // enet_host_check_events, not enet_host_service, saves a receive and two walks of the peer
    // slots per round, and what the events send goes out in one flush.
    impl_->slots->BeginService();
    // Only this call is bracketed, since it is the one that receives and may need the window
    // widened. A negative result, ENet's sign of failure, skips the event loop like zero does.
    int got = enet_host_service(impl_->host, &event, waitMs);
    impl_->slots->EndService();
    while (got > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: impl_->OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: impl_->OnDisconnect(event.peer, event.data); break;
        case ENET_EVENT_TYPE_RECEIVE:
            impl_->OnReceive(event.peer, *event.packet);
            // The handler only borrows the packet; forwarding encodes a fresh one, so this can be
            // freed straight away.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
        got = enet_host_check_events(impl_->host, &event);
    }
    // What was forwarded leaves before the housekeeping.
    enet_host_flush(impl_->host);
    auto now = SteadyClock::now();
    // Runs after all events, when no handler holds a reference into peers or a room any more.
    impl_->DropSlowPeers();
    impl_->SweepSilentPeers(now);
    bool listed = impl_->FlushLobbyList(now);
    if (impl_->slotsChanged) {
        impl_->slotsChanged = false;
        impl_->slots->Fit();
    }
    // The lobby list was queued after the first flush and would otherwise wait for the next round.
    // The same flush carries departures queued by the housekeeping.
    if (listed) enet_host_flush(impl_->host);
}

void RelayServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit stop.
    if (!impl_->host) return;
    // The window's destructor writes to the host, so it must run while the host still exists.
    impl_->slots.reset();  // every slot visible again before the goodbyes and the host's end
    for (auto& [id, peer] : impl_->peers) enet_peer_disconnect(peer.enet, kDisconnectRelayStopping);
    // Give the goodbyes a moment to be acknowledged, then close regardless.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ENetEvent event;
    // Ends early once each peer has acknowledged. Other events are discarded here, but received
    // packets still have to be freed.
    while (!impl_->peers.empty() && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(impl_->host, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                impl_->peers.erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event.peer->data)));
            }
        }
    }
    enet_host_destroy(impl_->host);
    impl_->host = nullptr;
    impl_->peers.clear();
    impl_->Log("relay stopped");
}

std::string RelayServer::Status() const { return impl_->Status(); }

}  // namespace kv::relay
