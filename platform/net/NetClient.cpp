/*
 * Keeps a client's connection to a relay server over ENet and turns the relay's messages into
 * NetListener callbacks. Connect opens a host and tries one or more regions; the first to answer
 * Hello with Welcome becomes the relay, and the others are dropped. After that, requests move a
 * state machine between lobby and room, and the relay's replies complete each move. Progress
 * happens only inside Service, which must be called regularly: it receives packets, runs the
 * callbacks and sends the stream values of observed views. Callbacks may call Disconnect, so the
 * host is destroyed only after the event loop has ended.
 */
#include "platform/net/NetClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <span>

#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"

namespace kv {
namespace {

using relay::MessageType;
using relay::WireCodec;
using relay::WireMessage;

// The static initialiser runs once per process, so a failure is remembered and later calls return
// false without trying again. Shutdown is registered only after a successful start.
bool InitEnet() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

// Milliseconds from an arbitrary origin, good only for differences. The steady clock does not jump
// when the system time is changed, which would stall or rush the stream rounds.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The usual path is Idle, Connecting, Lobby, Joining, Room, Leaving and back to Lobby. A failed
// join goes from Joining to Lobby, and losing or closing the connection leads to Idle from
// anywhere.
enum class State { Idle, Connecting, Lobby, Joining, Room, Leaving };

// The region name travels with the peer so that OnWelcome can remember which region won.
struct Candidate {
    ENetPeer* peer = nullptr;
    std::string region;
};

}  // namespace

struct NetClient::Impl {
    NetSettings settings;
    NetPreferences* preferences = nullptr;
    NetListener* listener = nullptr;
    // Stands in when no listener is set, so callers of Notify need no null check.
    NetListener silent;
    std::string playerName;
    std::string gameVersion;
    std::string lastError;
    std::string dropReason;  // why the relay is ending the connection, when it said

    ENetHost* host = nullptr;
    std::vector<Candidate> candidates;  // regions still being tried
    // Null until a Welcome arrives. Inside this struct relay alone is this peer, while relay::
    // still names the protocol namespace.
    ENetPeer* relay = nullptr;          // the chosen region's connection
    State state = State::Idle;
    // True while Service runs; it tells Disconnect that the host is still in use further up the
    // call stack.
    bool servicing = false;
    // Asks Service to destroy the host once its loop is done. Until then Connect refuses to start.
    bool teardownPending = false;

    std::vector<NetRoomInfo> roomList;
    std::string roomName;
    int maxPlayers = 0;
    bool roomOpen = false;
    int localActor = 0;
    int masterActor = 0;
    std::vector<NetPlayer> players;
    // Number of the next view this client creates in the present room; it starts at 1 again in
    // each room.
    int nextViewNumber = 1;
    // Raw pointers, not owned. ClearRoom leaves them alone, so observers stay registered from one
    // room to the next.
    std::map<int, NetStreamObserver*> observers;
    int64_t nextStreamRound = 0;

    NetListener& Notify() { return listener ? *listener : silent; }
    // Uses the clock from the settings if there is one, which lets a caller control the time of
    // the stream rounds.
    int64_t Now() const { return settings.clockMs ? settings.clockMs() : SteadyMs(); }

    // --- sending ---------------------------------------------------------------------------

    bool Send(ENetPeer* peer, const WireMessage& m, uint8_t channel = relay::kReliableChannel) {
        std::vector<uint8_t> bytes;
        // A null peer short-circuits the encoding, which is why the error text below can tell the
        // two failures apart by peer alone.
        if (!peer || !WireCodec::Encode(m, &bytes)) {
            lastError = peer ? "message over the relay's size bounds" : "not connected";
            return false;
        }
        // Stream values may get lost, as a later round sends newer ones. The fragment flag keeps
        // values above the MTU unreliable too; without it ENet would send their fragments
        // reliably.
        uint32_t flags = channel == relay::kStreamChannel ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // ENet takes over the packet only when the send succeeds; on failure it still belongs to
        // this code and must be destroyed here.
        if (enet_peer_send(peer, channel, packet) != 0) {
            enet_packet_destroy(packet);
            lastError = "send failed";
            return false;
        }
        return true;
    }

    // The state changes only after the message was queued, so a failed send leaves the caller free
    // to try again. Moving to next at once also blocks a second request while the first awaits its
    // reply.
    bool Request(State required, State next, const WireMessage& m) {
        if (state != required) {
            lastError = "request not possible in the present state";
            return false;
        }
        if (!Send(relay, m)) return false;
        state = next;
        return true;
    }

    // --- connection ------------------------------------------------------------------------

    bool Connect(const std::string& version) {
        // A reconnect from within OnConnectionLost or OnConnectFailed is refused here, because the
        // old host lives until Service returns.
        if (state != State::Idle || teardownPending) return false;
        if (!InitEnet()) {
            lastError = "ENet failed to initialise";
            return false;
        }
        std::vector<NetRegion> tried = RegionsToTry();
        // One peer slot per region tried, and at least one, so that an empty region list still
        // gets a host and ends in the address error below.
        host = enet_host_create(nullptr, std::max<size_t>(tried.size(), 1), relay::kChannelCount, 0, 0);
        if (!host) {
            lastError = "cannot open a socket";
            return false;
        }
        // ENet discards incoming packets above this size before they reach OnPacket.
        host->maximumPacketSize = relay::kMaxMessageBytes;
        for (const NetRegion& region : tried) AddCandidate(region);
        if (candidates.empty()) {
            Teardown();
            lastError = "no relay address resolves";
            return false;
        }
        gameVersion = version;
        lastError.clear();
        dropReason.clear();
        // True means only that the attempt has begun; the outcome comes from Service as
        // OnConnected or OnConnectFailed.
        state = State::Connecting;
        return true;
    }

    // A remembered best region is used alone; otherwise every region is tried at once.
    std::vector<NetRegion> RegionsToTry() const {
        // OnWelcome stored this name. If it no longer matches a configured region, the loop finds
        // nothing and the full list is used.
        if (preferences) {
            std::string best = preferences->GetString(kBestRegionKey, "");
            for (const NetRegion& region : settings.regions) {
                if (!best.empty() && region.name == best) return {region};
            }
        }
        return settings.regions;
    }

    // A region that does not resolve or gets no peer is skipped without an error; Connect fails
    // only if none is left.
    void AddCandidate(const NetRegion& region) {
        ENetAddress address{};
        if (enet_address_set_host(&address, region.host.c_str()) != 0) return;
        address.port = region.port;
        ENetPeer* peer = enet_host_connect(host, &address, relay::kChannelCount, 0);
        if (!peer) return;
        // The 0 keeps ENet's default retry limit. With minimum and maximum equal, a silent peer is
        // given up after about timeoutMs.
        enet_peer_timeout(peer, 0, settings.timeoutMs, settings.timeoutMs);
        candidates.push_back({peer, region.name});
    }

    // The immediate form of disconnect raises no event on this side, so the listener is not told
    // of a disconnect the game asked for.
    void Disconnect() {
        if (!host) return;
        if (relay) enet_peer_disconnect_now(relay, relay::kDisconnectGoodbye);
        for (Candidate& c : candidates) enet_peer_disconnect_now(c.peer, relay::kDisconnectGoodbye);
        ClearRoom();
        state = State::Idle;
        relay = nullptr;
        candidates.clear();
        // Called from a callback, the event loop still holds this host, so destroying it is left
        // to the end of Service.
        if (servicing) {
            teardownPending = true;
        } else {
            Teardown();
        }
    }

    // Destroying the host also frees its peers, so relay and the candidates must be dropped with
    // it. lastError is kept for the caller to read.
    void Teardown() {
        if (host) enet_host_destroy(host);
        host = nullptr;
        relay = nullptr;
        candidates.clear();
        state = State::Idle;
        teardownPending = false;
    }

    // Resets what belongs to one room. The lobby's roomList is not touched.
    void ClearRoom() {
        roomName.clear();
        players.clear();
        localActor = masterActor = maxPlayers = 0;
        roomOpen = false;
        nextViewNumber = 1;
    }

    // --- events ----------------------------------------------------------------------------

    void Service() {
        if (!host) return;
        servicing = true;
        ENetEvent event;
        // The timeout of 0 makes this drain waiting events without blocking. teardownPending is
        // tested first, so no further event is handled after a callback has disconnected.
        while (host && !teardownPending && enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) OnTransportUp(event.peer);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnTransportDown(event.peer, event.data);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                OnPacket(event.peer, *event.packet);
                enet_packet_destroy(event.packet);
            }
        }
        if (host && !teardownPending) RunStreamRound();
        // Sends what the callbacks and the stream round queued now, not at the next Service.
        if (host && !teardownPending) enet_host_flush(host);
        servicing = false;
        if (teardownPending) Teardown();
    }

    // A transport connection is not enough to be chosen: each candidate is sent Hello with both
    // versions, and only its Welcome counts.
    void OnTransportUp(ENetPeer* peer) {
        WireMessage hello = WireMessage::Of(MessageType::Hello);
        hello.number = relay::kProtocolVersion;
        hello.text = gameVersion;
        Send(peer, hello);
    }

    // Losing the relay ends the session. Losing a candidate matters only if it was the last one:
    // with three regions, two may fail silently and the third reports OnConnectFailed. Peers
    // turned away by OnWelcome are no longer in the list and pass through without effect.
    void OnTransportDown(ENetPeer* peer, uint32_t data) {
        if (data == relay::kDisconnectRelayStopping && dropReason.empty()) dropReason = "the relay stopped";
        if (peer == relay) {
            std::string reason = dropReason.empty() ? "connection to the relay timed out" : dropReason;
            lastError = reason;
            ClearRoom();
            relay = nullptr;
            // State and relay are reset before the callback, so a listener that asks sees a client
            // that is no longer connected.
            teardownPending = true;
            state = State::Idle;
            Notify().OnConnectionLost(reason);
            return;
        }
        std::erase_if(candidates, [&](const Candidate& c) { return c.peer == peer; });
        if (candidates.empty() && !relay && state == State::Connecting) {
            std::string reason = dropReason.empty() ? "no answer from the relay" : dropReason;
            lastError = reason;
            teardownPending = true;
            state = State::Idle;
            Notify().OnConnectFailed(reason);
        }
    }

    void OnPacket(ENetPeer* peer, const ENetPacket& packet) {
        WireMessage m;
        std::string error;
        if (!WireCodec::Decode(std::span<const uint8_t>(packet.data, packet.dataLength), &m, &error)) {
            // Once a relay is chosen, a losing candidate may no longer set the reason. The
            // disconnect below raises an event later, and OnTransportDown reports the reason then.
            if (peer == relay || !relay) dropReason = "malformed message from the relay: " + error;
            enet_peer_disconnect(peer, relay::kDisconnectGoodbye);
            return;
        }
        if (m.type == MessageType::Refused) {
            // The relay disconnects next; the reason is reported then.
            if (peer == relay || !relay) dropReason = m.text;
            return;
        }
        if (m.type == MessageType::Welcome) return OnWelcome(peer);
        // Other messages count only from the chosen relay; those from candidates are dropped.
        if (peer == relay) OnRelayMessage(m);
    }

    void OnWelcome(ENetPeer* peer) {
        auto chosen = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.peer == peer; });
        // The first Welcome wins. A later one from another region finds relay set and is ignored.
        if (relay || chosen == candidates.end()) return;
        relay = peer;
        // Must come before candidates.clear(), since chosen points into that vector.
        if (preferences) preferences->SetString(kBestRegionKey, chosen->region);
        for (Candidate& c : candidates) {
            if (c.peer != peer) enet_peer_disconnect(c.peer, relay::kDisconnectGoodbye);
        }
        candidates.clear();
        state = State::Lobby;
        Notify().OnConnected();
        Notify().OnJoinedLobby();
    }

    void OnRelayMessage(const WireMessage& m) {
        switch (m.type) {
        case MessageType::RoomList: return OnRoomList(m);
        case MessageType::RoomJoined: return OnRoomJoined(m);
        case MessageType::JoinFailed: return OnJoinFailed(m);
        case MessageType::PlayerJoined: return OnPlayerJoined(m);
        case MessageType::PlayerLeft: return OnPlayerLeft(m);
        case MessageType::RoomLeft: return OnRoomLeft();
        case MessageType::RoomOpenChanged: roomOpen = m.open; return;
        case MessageType::Rpc: return OnRpc(m);
        case MessageType::Create:
            // As with Rpc and Stream, creations that arrive after LeaveRoom was requested are
            // dropped, because the state is already Leaving.
            if (state == State::Room) Notify().OnNetworkCreate(m.text, static_cast<int>(m.number), m.code, m.actor);
            return;
        case MessageType::Stream: return OnStream(m);
        default: return;
        }
    }

    void OnRoomList(const WireMessage& m) {
        roomList.clear();
        for (const relay::WireRoom& r : m.rooms) roomList.push_back({r.name, r.players, r.maxPlayers});
        Notify().OnRoomListUpdate();
    }

    // The whole room is filled in before the callbacks, so both see the final state. A creator
    // gets OnCreatedRoom first and then OnJoinedRoom.
    void OnRoomJoined(const WireMessage& m) {
        roomName = m.text;
        maxPlayers = m.maxPlayers;
        roomOpen = m.open;
        localActor = m.actor;
        masterActor = m.master;
        players.clear();
        for (const relay::WirePlayer& p : m.players) players.push_back({p.actor, p.name});
        nextViewNumber = 1;
        state = State::Room;
        if (m.created) Notify().OnCreatedRoom();
        Notify().OnJoinedRoom();
    }

    void OnJoinFailed(const WireMessage& m) {
        // Back in the lobby before the callback, so the listener can call CreateRoom right inside
        // OnJoinRandomFailed and pass the check in Request.
        if (state == State::Joining) state = State::Lobby;
        switch (static_cast<relay::JoinKind>(m.code)) {
        case relay::JoinKind::Random: return Notify().OnJoinRandomFailed(m.text);
        case relay::JoinKind::Named: return Notify().OnJoinRoomFailed(m.text);
        case relay::JoinKind::Create: return Notify().OnCreateRoomFailed(m.text);
        }
    }

    void OnPlayerJoined(const WireMessage& m) {
        players.push_back({m.actor, m.name});
        Notify().OnPlayerEntered(players.back());
    }

    void OnPlayerLeft(const WireMessage& m) {
        auto it = std::find_if(players.begin(), players.end(), [&](const NetPlayer& p) { return p.actor == m.actor; });
        if (it == players.end()) return;
        // Copied because erasing invalidates the iterator, and the listener still needs the
        // player.
        NetPlayer gone = *it;
        players.erase(it);
        bool switched = masterActor != m.master;
        // Updated before OnPlayerLeft, so IsMasterClient already gives the new answer inside that
        // callback.
        masterActor = m.master;
        Notify().OnPlayerLeft(gone);
        if (!switched) return;
        auto master = std::find_if(players.begin(), players.end(), [&](const NetPlayer& p) { return p.actor == masterActor; });
        if (master != players.end()) Notify().OnMasterClientSwitched(*master);
    }

    void OnRoomLeft() {
        ClearRoom();
        state = State::Lobby;
        Notify().OnLeftRoom();
        Notify().OnJoinedLobby();
    }

    void OnRpc(const WireMessage& m) {
        if (state != State::Room) return;
        // With an argKind that is neither Text nor Bytes, the listener gets a default-constructed
        // NetArg.
        NetArg arg;
        if (m.argKind == static_cast<uint8_t>(relay::ArgKind::Text)) arg = std::string(m.bytes.begin(), m.bytes.end());
        if (m.argKind == static_cast<uint8_t>(relay::ArgKind::Bytes)) arg = m.bytes;
        Notify().OnRpc(static_cast<int>(m.number), m.text, arg, m.actor);
    }

    void OnStream(const WireMessage& m) {
        if (state != State::Room) return;
        auto it = observers.find(static_cast<int>(m.number));
        if (it != observers.end()) it->second->OnStreamRead(m.bytes);
    }

    // --- stream ----------------------------------------------------------------------------

    bool OwnsView(int viewId) const {
        // The inverse of the numbering in NetworkCreate: were kViewsPerActor 1000, view 2003 would
        // belong to actor 2. Ids below kViewsPerActor give owner 0 and are written by whichever
        // client is master.
        int owner = viewId / static_cast<int>(relay::kViewsPerActor);
        return owner == localActor || (owner == 0 && localActor == masterActor);
    }

    void RunStreamRound() {
        if (state != State::Room || observers.empty()) return;
        int64_t now = Now();
        if (now < nextStreamRound) return;
        // A streamRate of 20 gives a round every 50 ms; zero or less counts as 1, which avoids
        // dividing by zero. Counting from now means a late Service does not cause a burst of
        // missed rounds.
        nextStreamRound = now + 1000 / std::max(1, settings.streamRate);
        NetBytes value;
        for (auto& [viewId, observer] : observers) {
            // The buffer is shared by the observers, so each must start with it empty.
            value.clear();
            if (!OwnsView(viewId) || !observer->OnStreamWrite(value)) continue;
            WireMessage m = WireMessage::Of(MessageType::Stream);
            m.number = static_cast<uint32_t>(viewId);
            m.bytes = value;
            Send(relay, m, relay::kStreamChannel);
        }
    }

    // Returns the new view id, or 0 on failure; real ids are never 0 because numbers start at 1.
    // Numbers stop below kViewsPerActor so that an id cannot run into the next actor's range.
    int NetworkCreate(const std::string& templateName, int group) {
        if (state != State::Room || nextViewNumber >= static_cast<int>(relay::kViewsPerActor)) {
            lastError = "no networked creation possible now";
            return 0;
        }
        int viewId = localActor * static_cast<int>(relay::kViewsPerActor) + nextViewNumber;
        WireMessage m = WireMessage::Of(MessageType::Create);
        m.number = static_cast<uint32_t>(viewId);
        // The group travels as one byte, so 300 would become 44; the range check below returns
        // before such a message is sent.
        m.code = static_cast<uint8_t>(group);
        m.text = templateName;
        if (templateName.empty() || group < 0 || group > 255 || !Send(relay, m)) return 0;
        // Counted only after a successful send, so a failed attempt uses up no number.
        ++nextViewNumber;
        return viewId;
    }
};

NetClient::NetClient(NetSettings settings, NetPreferences* preferences) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->preferences = preferences;
}

NetClient::~NetClient() {
    if (impl_->relay) {
        // Tells the relay at once; otherwise it would have to wait for its own timeout to notice.
        enet_peer_disconnect_now(impl_->relay, relay::kDisconnectGoodbye);
    }
    impl_->Teardown();
}

// The pointer is not owned, so it must stay valid until replaced; null turns callbacks off.
void NetClient::SetListener(NetListener* listener) { impl_->listener = listener; }
void NetClient::SetPlayerName(std::string name) { impl_->playerName = std::move(name); }

bool NetClient::Connect(const std::string& gameVersion) { return impl_->Connect(gameVersion); }
void NetClient::Disconnect() { impl_->Disconnect(); }
void NetClient::Service() { impl_->Service(); }
// True from the relay's Welcome on, not from the first transport connection.
bool NetClient::IsConnected() const { return impl_->relay != nullptr; }
bool NetClient::InLobby() const { return impl_->state == State::Lobby; }
bool NetClient::InRoom() const { return impl_->state == State::Room; }
// ENet's running estimate in milliseconds, or 0 without a relay.
int NetClient::RoundTripTime() const { return impl_->relay ? static_cast<int>(impl_->relay->roundTripTime) : 0; }
const std::string& NetClient::LastError() const { return impl_->lastError; }

bool NetClient::JoinRandomRoom() {
    WireMessage m = WireMessage::Of(MessageType::JoinRandom);
    m.name = impl_->playerName;
    return impl_->Request(State::Lobby, State::Joining, m);
}

// True means the request was queued. Success arrives as OnCreatedRoom and OnJoinedRoom, failure as
// OnCreateRoomFailed.
bool NetClient::CreateRoom(const std::string& name, const NetRoomOptions& options) {
    WireMessage m = WireMessage::Of(MessageType::CreateRoom);
    m.text = name;
    m.name = impl_->playerName;
    m.maxPlayers = options.maxPlayers;
    m.visible = options.isVisible;
    m.open = options.isOpen;
    return impl_->Request(State::Lobby, State::Joining, m);
}

bool NetClient::JoinRoom(const std::string& name) {
    if (name.empty()) return false;
    WireMessage m = WireMessage::Of(MessageType::JoinRoom);
    m.text = name;
    m.name = impl_->playerName;
    return impl_->Request(State::Lobby, State::Joining, m);
}

// InRoom turns false at once, but the room's name and players stay readable until the relay
// confirms with RoomLeft.
bool NetClient::LeaveRoom() {
    return impl_->Request(State::Room, State::Leaving, WireMessage::Of(MessageType::LeaveRoom));
}

// IsRoomOpen does not change here; it follows when the relay answers with RoomOpenChanged.
bool NetClient::SetRoomOpen(bool open) {
    if (!InRoom() || !IsMasterClient()) return false;
    WireMessage m = WireMessage::Of(MessageType::SetRoomOpen);
    m.open = open;
    return impl_->Send(impl_->relay, m);
}

const std::vector<NetRoomInfo>& NetClient::RoomList() const { return impl_->roomList; }
const std::string& NetClient::RoomName() const { return impl_->roomName; }
int NetClient::PlayerCount() const { return static_cast<int>(impl_->players.size()); }
int NetClient::MaxPlayers() const { return impl_->maxPlayers; }
bool NetClient::IsRoomOpen() const { return impl_->roomOpen; }
// The InRoom test is needed because outside a room both actors are 0 and would compare equal.
bool NetClient::IsMasterClient() const { return InRoom() && impl_->localActor == impl_->masterActor; }
int NetClient::LocalActor() const { return impl_->localActor; }
int NetClient::MasterActor() const { return impl_->masterActor; }
const std::vector<NetPlayer>& NetClient::Players() const { return impl_->players; }

std::vector<std::string> NetClient::PlayerNames() const {
    std::vector<std::string> names;
    for (const NetPlayer& p : impl_->players) names.push_back(p.name);
    return names;
}

// Only sends to the relay; nothing is called locally here. An arg holding neither text nor bytes
// leaves argKind and bytes as the new message has them.
bool NetClient::Rpc(int viewId, const std::string& method, NetTarget target, const NetArg& arg) {
    if (!InRoom() || method.empty() || viewId < 0) return false;
    WireMessage m = WireMessage::Of(MessageType::Rpc);
    m.number = static_cast<uint32_t>(viewId);
    m.code = static_cast<uint8_t>(target);
    m.text = method;
    if (const auto* text = std::get_if<std::string>(&arg)) {
        m.argKind = static_cast<uint8_t>(relay::ArgKind::Text);
        m.bytes.assign(text->begin(), text->end());
    } else if (const auto* bytes = std::get_if<NetBytes>(&arg)) {
        m.argKind = static_cast<uint8_t>(relay::ArgKind::Bytes);
        m.bytes = *bytes;
    }
    return impl_->Send(impl_->relay, m);
}

int NetClient::NetworkCreate(const std::string& templateName, int group) { return impl_->NetworkCreate(templateName, group); }
// A second observer for the same view replaces the first. Call StopObserving before the observer
// is destroyed, since Service calls it through this pointer.
void NetClient::Observe(int viewId, NetStreamObserver* observer) { impl_->observers[viewId] = observer; }
void NetClient::StopObserving(int viewId) { impl_->observers.erase(viewId); }

}  // namespace kv
