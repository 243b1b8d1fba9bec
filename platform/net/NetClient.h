#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetListener.h"
#include "platform/net/NetPreferences.h"
#include "platform/net/NetStreamObserver.h"
#include "platform/net/NetTypes.h"

namespace kv {

struct NetSettings {
    std::vector<NetRegion> regions{{"local", "127.0.0.1", 5055}};
    int streamRate = 10;          // stream rounds per second
    uint32_t timeoutMs = 10000;   // relay silence after which the connection counts as lost
    std::function<int64_t()> clockMs;  // milliseconds of a steady clock; tests may step their own
};

// The client of karvolin-relay. Requests return false when they cannot be sent in the present
// state; their outcome arrives later as a notification. Service() is called once a frame on the
// main thread: it never blocks, and every notification is delivered from inside it.
class NetClient {
public:
    // Name of the region that answered first; while it is set, Connect() goes straight there.
    static constexpr const char* kBestRegionKey = "NetBestRegion";

    explicit NetClient(NetSettings settings = {}, NetPreferences* preferences = nullptr);
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void SetListener(NetListener* listener);
    // The name the other members see; sent with every join or creation.
    void SetPlayerName(std::string name);

    bool Connect(const std::string& gameVersion);
    void Disconnect();
    void Service();
    bool IsConnected() const;
    bool InLobby() const;
    bool InRoom() const;
    int RoundTripTime() const;
    const std::string& LastError() const;

    bool JoinRandomRoom();
    // An empty name lets the relay choose one.
    bool CreateRoom(const std::string& name, const NetRoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom();
    // Master client only: a closed room takes no joiners and leaves the room list.
    bool SetRoomOpen(bool open);
    const std::vector<NetRoomInfo>& RoomList() const;

    const std::string& RoomName() const;
    int PlayerCount() const;
    int MaxPlayers() const;
    bool IsRoomOpen() const;
    bool IsMasterClient() const;
    int LocalActor() const;
    // The master client's actor number; 0 outside a room.
    int MasterActor() const;
    // Members in order of arrival; the room's creator comes first while it stays.
    const std::vector<NetPlayer>& Players() const;
    std::vector<std::string> PlayerNames() const;

    // A call of a method on a view of every target member; All includes the sender, through the relay.
    bool Rpc(int viewId, const std::string& method, NetTarget target, const NetArg& arg = {});
    // Tells the others to create their copy of the template; returns the shared view id, 0 on failure.
    int NetworkCreate(const std::string& templateName, int group);
    // The observer must outlive its registration.
    void Observe(int viewId, NetStreamObserver* observer);
    void StopObserving(int viewId);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
