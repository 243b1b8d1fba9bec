#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetListener.h"

namespace kv {

class GameObject;
class Image;
class Texture;

// The race's side of the relay: the network view (id 1) every remote call of the race travels
// on, the room's name list, the start handshake, and the clean-up when a race ends.
class NetworkMagnager final : public Component, public NetListener {
    KV_COMPONENT(NetworkMagnager)
public:
    static constexpr int kViewId = 1;
    static constexpr int kAvatarSide = 128;
    // Received avatars beyond this are dropped unread.
    static constexpr size_t kMaxAvatarBytes = 16 * 1024;

    Ref<GameObject> messageFindBox, tranSyncServer, tranSyncClient, cameraRender, syncWrite, syncRead;
    // The room browser's dialogs, told of refusals and name-list changes.
    Ref<GameObject> networkBox, roomBox;
    Ref<Image> imageShowLive;
    std::shared_ptr<Texture> receiveImage;
    // Steady-clock milliseconds at which this device started the race, 0 before (for the dump).
    long long raceStartMs = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CancelRoom();
    void ResetRoom();
    void StartGame();
    void KickPlayer();
    void SyncAvatar();
    void DisconectNetwork();

    // The name list as it travels: joined by ";" with nothing after the last name.
    static std::string JoinNames(const std::vector<std::string>& names);
    static std::vector<std::string> SplitNames(const std::string& data);
    // A name as it may be used on the wire: no ";" and no control characters, at most 64 bytes.
    static std::string CleanName(const std::string& name);
    // The race as a scenario dump shows it: connection, room, start time, pictures.
    static nlohmann::json DumpRace();

    // Notifications of the relay client.
    void OnConnectionLost(const std::string& reason) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnCreateRoomFailed(const std::string& reason) override;
    void OnJoinRandomFailed(const std::string& reason) override;
    void OnJoinRoomFailed(const std::string& reason) override;
    void OnPlayerLeft(const NetPlayer& player) override;
    void OnRpc(int viewId, const std::string& method, const NetArg& arg, int senderActor) override;
    void OnNetworkCreate(const std::string& templateName, int viewId, int group, int ownerActor) override;

    const MethodTable* Methods() const override;

private:
    void AskJoinRoom(const std::string& name, int senderActor);
    void SendJoinRoom(const std::string& data);
    void SendSyncAvatar(const std::vector<uint8_t>& bytes);
    void SendKickPlayer(const std::string& name);
    void SendSyncServer();
    void SendSyncClient();
    void SendStartGame();
    void RefreshEnemyAvatar();
    void NotifyRoomBox();
    void EnterRoomBox();
    bool FromMaster(int senderActor) const;
    GameObject* CreateSender(const Ref<GameObject>& templateObject);
    void ConfigureSender(GameObject* sender, bool writing);
    static NetworkMagnager* current_;
};

}  // namespace kv
