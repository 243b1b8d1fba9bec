#pragma once
#include <string>

#include "platform/net/NetTypes.h"

namespace kv {

// Notifications of the client, all delivered from NetClient::Service() on the caller's thread.
// Every method has an empty default so a listener overrides only what it handles.
class NetListener {
public:
    virtual ~NetListener() = default;
    virtual void OnConnected() {}
    virtual void OnJoinedLobby() {}
    // The relay refused the connection (wrong game version ...) or never answered.
    virtual void OnConnectFailed(const std::string& reason) { (void)reason; }
    // An established connection ended without Disconnect() (time-out, expulsion, relay stop).
    virtual void OnConnectionLost(const std::string& reason) { (void)reason; }
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnCreateRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnJoinRandomFailed(const std::string& reason) { (void)reason; }
    virtual void OnJoinRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnPlayerEntered(const NetPlayer& player) { (void)player; }
    virtual void OnPlayerLeft(const NetPlayer& player) { (void)player; }
    virtual void OnMasterClientSwitched(const NetPlayer& newMaster) { (void)newMaster; }
    virtual void OnRoomListUpdate() {}
    virtual void OnRpc(int viewId, const std::string& method, const NetArg& arg, int senderActor) {
        (void)viewId, (void)method, (void)arg, (void)senderActor;
    }
    // Another member created its copy of a template; this side creates the same with that view id.
    virtual void OnNetworkCreate(const std::string& templateName, int viewId, int group, int ownerActor) {
        (void)templateName, (void)viewId, (void)group, (void)ownerActor;
    }
};

}  // namespace kv
