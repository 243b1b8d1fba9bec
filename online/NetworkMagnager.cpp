/*
 * Runs a two-player online race from the entered room to the way out of it. Update services the
 * client, which reports back through the On... methods, and OnRpc checks the sender of a remote
 * call before passing it on. The master owns the name list: a joiner sends AskJoinRoom and gets
 * the whole list back. A start is a handshake of StartGame on the master, SendSyncServer on the
 * opponent, SendSyncClient on the master and SendStartGame on both. ResetRoom clears the senders,
 * names and boxes when the room or the connection goes.
 */
#include "online/NetworkMagnager.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageRoom.h"
#include "online/OnlineNet.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/web/ImageCodec.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr size_t kMaxNameBytes = 64;
// Bounds the loop in SplitNames, so a long string from the network cannot grow the list without
// end. Text after the sixteenth name is dropped.
constexpr size_t kMaxListedNames = 16;
constexpr float kAvatarPixelsPerUnit = 100.0f;

NetClient& Net() { return OnlineNet::Client(); }

PageMainGame* MainPage() {
    Camera* main = Camera::main();
    return main ? main->gameObject()->GetComponent<PageMainGame>() : nullptr;
}

MessageFindOpponent* Finder(const Ref<GameObject>& box) {
    return box ? box->GetComponent<MessageFindOpponent>() : nullptr;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Clears the reference as well as the object, so ResetRoom can run twice in a row, as it may when
// it leaves the room itself and OnLeftRoom then calls it again.
void DestroyHeld(Ref<GameObject>& object) {
    if (object) kv::Destroy(object.get());
    object = nullptr;
}

}  // namespace

void NetworkMagnager::Awake() { Modules::networkManager = gameObject(); }

// The one manager the client reports to; a scene's manager may go after the next one started.
NetworkMagnager* NetworkMagnager::current_ = nullptr;

// Taking the listener here also retires an earlier manager: current_ no longer points to it, so
// its Update stops servicing the client and its OnDestroy leaves the new manager's room alone.
void NetworkMagnager::Start() {
    receiveImage = Texture::Create(kAvatarSide, kAvatarSide, nullptr);
    current_ = this;
    Net().SetListener(this);
}

void NetworkMagnager::Update() {
    if (current_ == this) Net().Service();
}

void NetworkMagnager::OnDestroy() {
    if (current_ != this) return;
    current_ = nullptr;
    // The listener goes before the room is left, so OnLeftRoom is not reported to an object that
    // is being destroyed.
    Net().SetListener(nullptr);
    if (Net().InRoom()) Net().LeaveRoom();
}

// --- names -----------------------------------------------------------------------------------

std::string NetworkMagnager::JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ';';
        // Cleaning removes ';' from the name, which keeps the separator unambiguous: {"An;n",
        // "Bo"} is sent as "Ann;Bo" and splits back into two names, not three.
        joined += CleanName(names[i]);
    }
    return joined;
}

// Reverses JoinNames and cleans each name again, since the text comes from another player. The
// result is never empty: "" gives one empty name, and "Ann;" gives "Ann" and an empty one, because
// start may equal the length, which find and substr both accept.
std::vector<std::string> NetworkMagnager::SplitNames(const std::string& data) {
    std::vector<std::string> names;
    size_t start = 0;
    while (names.size() < kMaxListedNames) {
        const size_t end = data.find(';', start);
        names.push_back(CleanName(data.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return names;
}

std::string NetworkMagnager::CleanName(const std::string& name) {
    std::string clean;
    for (char c : name) {
        // Unsigned, because where char is signed the bytes of a UTF-8 sequence would be negative,
        // fall below 0x20 and be dropped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == ';' || u < 0x20 || u == 0x7f) continue;
        clean += c;
    }
    // The limit counts bytes, not characters. Twenty-two characters of three bytes make 66; byte
    // 64 lies inside the last one, so the cut steps back to 63 and 21 whole characters remain.
    if (clean.size() <= kMaxNameBytes) return clean;
    // Cut on a character boundary: never inside a UTF-8 sequence.
    size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
    return clean.substr(0, cut);
}

// --- operations ------------------------------------------------------------------------------

void NetworkMagnager::CancelRoom() {
    if (Net().InRoom()) Net().LeaveRoom();
}

// Reached from OnConnectionLost, from OnLeftRoom and by name through the method table. The objects
// it touches are tested first, so it also works when no race was started or a box is not set.
void NetworkMagnager::ResetRoom() {
    DestroyHeld(syncWrite);
    DestroyHeld(syncRead);
    if (cameraRender) cameraRender->SetActive(false);
    Modules::listNamePlayer = {};
    if (Modules::startViewOnline && Modules::panelViewEnemy && Modules::panelViewEnemy->activeInHierarchy())
        NamedCall::On(Modules::panelViewEnemy.get(), "StartView", false);
    if (PageMainGame* page = MainPage()) NamedCall::On(page->buttonPause.get(), "Enable");
    if (messageFindBox) messageFindBox->SetActive(false);
    if (roomBox) roomBox->SetActive(false);
    // A run that ended without leaving the room (off the playable area) leaves it now, so the
    // opponent is told and wins instead of racing on with no result.
    CancelRoom();
    NotifyRoomBox();
}

void NetworkMagnager::StartGame() {
    if (!Net().IsMasterClient()) return;
    // Closed before the handshake begins, so nobody can join while the two sides set up their
    // senders.
    Net().SetRoomOpen(false);
    if (GameObject* sender = CreateSender(tranSyncServer)) {
        syncWrite = sender;
        ConfigureSender(sender, true);
    }
    // Sent after the sender is created, because SendSyncServer looks up its copy by name on the
    // other side. If no sender could be made the call still goes out, and the race starts without
    // the master's pictures.
    Net().Rpc(kViewId, "SendSyncServer", NetTarget::Others);
}

// Sends a name, not a player number: the receiver compares it with its own in SendKickPlayer and
// leaves by itself. Entry 1 is the joiner, as the master's name goes in first. The list is not
// changed here but in OnPlayerLeft, once the player has gone.
void NetworkMagnager::KickPlayer() {
    if (!Net().IsMasterClient() || Modules::listNamePlayer.size() < 2) return;
    Net().Rpc(kViewId, "SendKickPlayer", NetTarget::Others, Modules::listNamePlayer[1]);
}

void NetworkMagnager::SyncAvatar() {
    const std::shared_ptr<Sprite>& mine = Modules::fbMyAvatar;
    if (mine && mine->texture()) {
        const Texture& texture = *mine->texture();
        PixelImage image{texture.width(), texture.height(), texture.pixels()};
        std::vector<uint8_t> bytes = ImageCodec::EncodeJpeg(ImageCodec::CutAvatar(image));
        // An avatar that fails to encode or exceeds the limit falls through to SendNullAvatar, so
        // the opponent gets one message either way. SendSyncAvatar tests the same limit on
        // arrival.
        if (!bytes.empty() && bytes.size() <= kMaxAvatarBytes) {
            Net().Rpc(kViewId, "SendSyncAvatar", NetTarget::Others, NetBytes(std::move(bytes)));
            return;
        }
    }
    Net().Rpc(kViewId, "SendNullAvatar", NetTarget::Others);
}

void NetworkMagnager::DisconectNetwork() { Net().Disconnect(); }

// --- notifications ---------------------------------------------------------------------------

void NetworkMagnager::OnConnectionLost(const std::string& reason) {
    Debug::Log("Connection to the relay lost: " + reason);
    // Counted only when the loss interrupts a started race; a drop in the waiting room just
    // resets.
    if (Modules::startViewOnline) Modules::failNow += 1;
    ResetRoom();
}

void NetworkMagnager::OnCreatedRoom() {
    MessageFindOpponent* finder = Finder(messageFindBox);
    // The search was closed while the request was still under way, so the new room is given up at
    // once instead of standing open with nobody waiting in it.
    if (finder && finder->searching && finder->isClose) {
        CancelRoom();
        return;
    }
    Modules::listNamePlayer = {CleanName(Modules::namePlayOnline)};
    EnterRoomBox();
}

void NetworkMagnager::OnJoinedRoom() {
    // The master's name list and box are handled in OnCreatedRoom. A joiner asks to be listed and
    // opens its box without waiting; SendJoinRoom refreshes the box when the list arrives.
    if (Net().IsMasterClient()) return;
    Net().Rpc(kViewId, "AskJoinRoom", NetTarget::MasterClient, CleanName(Modules::namePlayOnline));
    EnterRoomBox();
}

// A room entered from the room browser opens its waiting room.
void NetworkMagnager::EnterRoomBox() {
    if (networkBox && networkBox->activeInHierarchy()) NamedCall::On(networkBox.get(), "OnEnteredRoom");
    NotifyRoomBox();
}

void NetworkMagnager::OnLeftRoom() { ResetRoom(); }

void NetworkMagnager::OnCreateRoomFailed(const std::string& reason) {
    Debug::Log("Room not created: " + reason);
    if (networkBox) NamedCall::On(networkBox.get(), "OnCreateRoomFailed");
}

void NetworkMagnager::OnJoinRandomFailed(const std::string& reason) {
    MessageFindOpponent* finder = Finder(messageFindBox);
    // During a search, finding no room is an ordinary outcome: this player opens a room for two
    // and becomes the one others can join. Outside a search the failure is reported to the room
    // browser instead.
    if (finder && finder->searching) {
        if (finder->isClose) return;
        NetRoomOptions options;
        options.maxPlayers = 2;
        Net().SetPlayerName(CleanName(Modules::namePlayOnline));
        Net().CreateRoom("", options);
        return;
    }
    Debug::Log("No room to join: " + reason);
    if (networkBox) NamedCall::On(networkBox.get(), "OnJoinRandomFailed");
}

void NetworkMagnager::OnJoinRoomFailed(const std::string& reason) {
    Debug::Log("Room not joined: " + reason);
    if (networkBox) NamedCall::On(networkBox.get(), "OnJoinRoomFailed");
}

void NetworkMagnager::OnPlayerLeft(const NetPlayer& player) {
    Debug::Log("Opponent left the room: " + player.name);
    if (Modules::startViewOnline && Modules::panelViewEnemy)
        NamedCall::On(Modules::panelViewEnemy.get(), "StartView", true);
    // A waiting room keeps its creator when the other player goes (kicked or gone): the place is
    // free for the next one. Anywhere else this player leaves too.
    if (!Modules::startViewOnline && roomBox && roomBox->activeInHierarchy() && Net().IsMasterClient()) {
        // Back to one name, which makes UpdateStatus disable kick and start until somebody else
        // joins.
        Modules::listNamePlayer = {CleanName(Modules::namePlayOnline)};
        NotifyRoomBox();
        return;
    }
    CancelRoom();
}

// --- remote calls ----------------------------------------------------------------------------

bool NetworkMagnager::FromMaster(int senderActor) const {
    // Actor 0 never counts as the master, even if MasterActor itself returns 0.
    return senderActor != 0 && senderActor == Net().MasterActor();
}

// Each line pairs a method with the payload type and sender it accepts; get_if yields null for
// another type, so a mismatched call ends in the log. The name list, kick and start steps need the
// master as sender. SendStartGame goes to All, so the master's own call has to pass too, and
// FromMaster allows that.
void NetworkMagnager::OnRpc(int viewId, const std::string& method, const NetArg& arg, int senderActor) {
    if (viewId != kViewId) return;
    const std::string* text = std::get_if<std::string>(&arg);
    const NetBytes* bytes = std::get_if<NetBytes>(&arg);
    const bool master = FromMaster(senderActor);
    if (method == "AskJoinRoom" && text) return AskJoinRoom(*text, senderActor);
    if (method == "SendJoinRoom" && text && master) return SendJoinRoom(*text);
    if (method == "SendSyncAvatar" && bytes && senderActor != Net().LocalActor()) return SendSyncAvatar(*bytes);
    if (method == "SendNullAvatar" && senderActor != Net().LocalActor()) return RefreshEnemyAvatar();
    if (method == "SendKickPlayer" && text && master) return SendKickPlayer(*text);
    if (method == "SendSyncServer" && master) return SendSyncServer();
    if (method == "SendSyncClient" && Net().IsMasterClient() && senderActor != Net().LocalActor()) return SendSyncClient();
    if (method == "SendStartGame" && master) return SendStartGame();
    Debug::Log("Remote call ignored: " + method + " from player " + std::to_string(senderActor));
}

void NetworkMagnager::AskJoinRoom(const std::string& name, int senderActor) {
    // Only the master keeps the list, and only for a member of this room.
    if (!Net().IsMasterClient() || senderActor == Net().LocalActor()) return;
    bool member = false;
    for (const NetPlayer& p : Net().Players()) member = member || p.actor == senderActor;
    if (!member) {
        Debug::Log("AskJoinRoom ignored: player " + std::to_string(senderActor) + " is not in the room");
        return;
    }
    // The master's own name must be in before the joiner's, since KickPlayer and the waiting room
    // rely on the order.
    if (Modules::listNamePlayer.empty()) Modules::listNamePlayer = {CleanName(Modules::namePlayOnline)};
    // A MaxPlayers below 2 is taken as 2. With two places and two names listed, a further request
    // is dropped without an answer.
    if (Modules::listNamePlayer.size() >= static_cast<size_t>(std::max(Net().MaxPlayers(), 2))) return;
    Modules::listNamePlayer.push_back(CleanName(name));
    // The whole list is sent, not just the new name, so receivers can replace theirs outright.
    Net().Rpc(kViewId, "SendJoinRoom", NetTarget::Others, JoinNames(Modules::listNamePlayer));
    NotifyRoomBox();
}

void NetworkMagnager::SendJoinRoom(const std::string& data) {
    Modules::listNamePlayer = SplitNames(data);
    NotifyRoomBox();
}

void NetworkMagnager::SendSyncAvatar(const std::vector<uint8_t>& bytes) {
    PixelImage avatar;
    std::string error;
    // Tested before decoding, so oversized data never reaches the decoder. On any failure the
    // previous avatar stays and the search box is not refreshed.
    if (bytes.size() > kMaxAvatarBytes) {
        error = std::to_string(bytes.size()) + " bytes";
    } else if (ImageCodec::DecodeJpegInto(bytes, avatar, &error, kAvatarSide, kAvatarSide)) {
        // The texture is reused while the size matches and replaced when it differs, since Update
        // writes into the existing dimensions.
        if (!receiveImage || receiveImage->width() != avatar.width || receiveImage->height() != avatar.height)
            receiveImage = Texture::Create(avatar.width, avatar.height, avatar.pixels.data());
        else
            receiveImage->Update(0, 0, avatar.width, avatar.height, avatar.pixels.data());
        Modules::fbEnemyAvatar = Sprite::Create(receiveImage, Vector4(0.0f), kAvatarPixelsPerUnit);
        RefreshEnemyAvatar();
        return;
    }
    Debug::Log("Opponent avatar dropped: " + error);
}

void NetworkMagnager::RefreshEnemyAvatar() {
    if (messageFindBox) NamedCall::On(messageFindBox.get(), "UpdateAvatarEnemy");
}

void NetworkMagnager::SendKickPlayer(const std::string& name) {
    // Compared in cleaned form because the master's list holds cleaned names; a raw name with a
    // ';' in it would never match.
    if (name == CleanName(Modules::namePlayOnline)) CancelRoom();
}

// Second step, on the opponent: the copy of the master's sender is set to read, and an own sender
// is created to write. The two use different templates, so a lookup by name does not pick up this
// side's own sender. The answer goes out last, when the copy of that sender can be found on the
// master.
void NetworkMagnager::SendSyncServer() {
    if (GameObject* server = GameObject::Find("PreSyncServer(Clone)")) {
        syncRead = server;
        ConfigureSender(server, false);
    }
    if (GameObject* sender = CreateSender(tranSyncClient)) {
        syncWrite = sender;
        ConfigureSender(sender, true);
    }
    Net().Rpc(kViewId, "SendSyncClient", NetTarget::MasterClient);
}

// Third step, on the master: the opponent's sender becomes the reading side, and both players are
// told to start. A missing copy does not stop the race, only its pictures.
void NetworkMagnager::SendSyncClient() {
    if (GameObject* client = GameObject::Find("PreSyncClient(Clone)")) {
        syncRead = client;
        ConfigureSender(client, false);
    }
    Net().Rpc(kViewId, "SendStartGame", NetTarget::All);
}

void NetworkMagnager::SendStartGame() {
    if (Modules::startViewOnline) return;  // one start per race
    if (cameraRender) cameraRender->SetActive(true);
    Modules::startViewOnline = true;
    raceStartMs = NowMs();
    Debug::Log("Online race started");
    if (PageMainGame* page = MainPage()) page->ClickPlayGame(true);
    for (const Ref<GameObject>* box : {&messageFindBox, &roomBox, &networkBox})
        if (*box) (*box)->SetActive(false);
}

// --- picture senders -------------------------------------------------------------------------

GameObject* NetworkMagnager::CreateSender(const Ref<GameObject>& templateObject) {
    if (!templateObject) return nullptr;
    const int view = Net().NetworkCreate(templateObject->name(), 0);
    // View 0 means the creation failed, so no local object is made and the callers skip their
    // setup.
    if (view == 0) return nullptr;
    GameObject* sender = Instantiate(templateObject.get(), Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    sender->SetActive(true);
    if (auto* view_ = sender->GetComponent<SendViewEnemyNew>()) view_->ObserveView(view);
    return sender;
}

void NetworkMagnager::OnNetworkCreate(const std::string& templateName, int viewId, int group, int ownerActor) {
    (void)group;
    Ref<GameObject> original;
    for (const Ref<GameObject>& t : {tranSyncServer, tranSyncClient})
        if (t && t->name() == templateName) original = t;
    if (!original) {
        Debug::Log("Networked creation ignored: no template " + templateName);
        return;
    }
    // One copy per template and opponent: a repeated creation replaces the older copy.
    if (GameObject* older = GameObject::Find(templateName + "(Clone)")) {
        auto* s = older->GetComponent<SendViewEnemyNew>();
        // The owner is the view id divided by 1000: view 2001 belongs to player 2. A copy is
        // destroyed only if that owner matches and its view differs, so another player's sender of
        // the same name stays.
        if (s && s->viewId != viewId && s->viewId / 1000 == ownerActor) kv::Destroy(older);
    }
    GameObject* copy = Instantiate(original.get(), Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetActive(true);
    if (auto* s = copy->GetComponent<SendViewEnemyNew>()) s->ObserveView(viewId);
}

void NetworkMagnager::ConfigureSender(GameObject* sender, bool writing) {
    auto* view = sender->GetComponent<SendViewEnemyNew>();
    if (!view) return;
    view->myImage = imageShowLive;
    view->isWriting = writing;
    if (Camera* camera = cameraRender ? cameraRender->GetComponent<Camera>() : nullptr) view->myRender = camera->targetTexture;
    // Last, so the view starts with its image, direction and render texture already set.
    view->CallStart();
}

void NetworkMagnager::NotifyRoomBox() {
    if (roomBox && roomBox->activeInHierarchy()) NamedCall::On(roomBox.get(), "UpdateStatus");
}

// Takes a snapshot of the connection, race and visible boxes as JSON. It finds the manager through
// Modules, and without one the fields that depend on it get defaults or are left out.
nlohmann::json NetworkMagnager::DumpRace() {
    NetClient& net = Net();
    nlohmann::json j = {{"connected", net.IsConnected()}, {"inLobby", net.InLobby()}, {"inRoom", net.InRoom()},
                        {"room", net.RoomName()}, {"players", net.PlayerCount()}, {"master", net.IsMasterClient()}};
    GameObject* object = Modules::networkManager.get();
    auto* manager = object ? object->GetComponent<NetworkMagnager>() : nullptr;
    j["raceStartMs"] = manager ? manager->raceStartMs : 0;
    // Adds up both senders, as one side's object writes pictures and the other shows them.
    int sent = 0, shown = 0;
    for (const char* name : {"PreSyncServer(Clone)", "PreSyncClient(Clone)"})
        if (GameObject* sender = GameObject::Find(name))
            if (auto* view = sender->GetComponent<SendViewEnemyNew>()) {
                sent += view->picturesSent;
                shown += view->picturesShown;
            }
    j["picturesSent"] = sent;
    j["picturesShown"] = shown;
    const auto* panel = Modules::panelViewEnemy ? Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>() : nullptr;
    // Stays empty until the panel's statusRun is set, so an unfinished race does not read as a
    // loss.
    j["raceResult"] = panel && panel->statusRun ? (panel->mesWin ? "win" : "lose") : "";
    nlohmann::json rooms = nlohmann::json::array();
    for (const NetRoomInfo& room : net.RoomList())
        rooms.push_back({{"name", room.name}, {"players", room.playerCount}, {"maxPlayers", room.maxPlayers}});
    j["roomList"] = rooms;
    // What the room browser and the waiting room show.
    nlohmann::json rows = nlohmann::json::array();
    if (manager && manager->networkBox)
        if (auto* browser = manager->networkBox->GetComponent<MessageNetwork>(); browser && browser->contentListRoom) {
            Transform* list = browser->contentListRoom->transform();
            for (int i = 0; i < list->childCount(); ++i) {
                GameObject* row = list->GetChild(i)->gameObject();
                Transform* name = row->transform()->Find("Name");
                Transform* member = row->transform()->Find("Member");
                // Hidden rows and rows lacking either label are skipped, so the list holds what
                // the player can see.
                if (!row->activeInHierarchy() || !name || !member) continue;
                rows.push_back(name->gameObject()->GetComponent<Text>()->text + " " +
                               member->gameObject()->GetComponent<Text>()->text);
            }
        }
    j["browserRows"] = rows;
    // Unlike the other fields, these three are absent when there is no waiting room component, so
    // a reader has to test for the keys.
    if (auto* room = manager && manager->roomBox ? manager->roomBox->GetComponent<MessageRoom>() : nullptr) {
        j["roomTitle"] = room->textTitleMessage ? room->textTitleMessage->text : "";
        j["roomCompetitor"] = room->nameCompetitor ? room->nameCompetitor->text : "";
        j["roomCanStart"] = room->butStart && room->butStart->interactable;
    }
    MessageFindOpponent* finder = manager ? Finder(manager->messageFindBox) : nullptr;
    j["searchStatus"] = finder && finder->textStatus && finder->textStatus->gameObject()->activeInHierarchy()
                            ? finder->textStatus->text
                            : "";
    return j;
}

// MessageRoom calls KickPlayer, StartGame and CancelRoom through these strings. The compiler does
// not compare them, so a changed name has to be changed on both sides.
const MethodTable* NetworkMagnager::Methods() const {
    static const MethodTable t = MethodTable::Of<NetworkMagnager>()
                                     .Add("CancelRoom", &NetworkMagnager::CancelRoom)
                                     .Add("ResetRoom", &NetworkMagnager::ResetRoom)
                                     .Add("StartGame", &NetworkMagnager::StartGame)
                                     .Add("KickPlayer", &NetworkMagnager::KickPlayer)
                                     .Add("SyncAvatar", &NetworkMagnager::SyncAvatar)
                                     .Add("DisconectNetwork", &NetworkMagnager::DisconectNetwork);
    return &t;
}

}  // namespace kv
