/*
 * Runs the online screen with its two panels, the room browser and the multiplayer ranking.
 * CallStart fills in the saved names and starts UpdateRooms, which reschedules itself every three
 * seconds to reconnect or rebuild the list. The room buttons share one path: check and save the
 * names, call BeforeRequest, then ask the relay, with a short message if it refuses at once. The
 * ranking side posts the player's score first, polls until the post is taken and only then
 * requests the list.
 */
#include "online/MessageNetwork.h"

#include <algorithm>

#include "meta/DialogTriggers.h"
#include "online/ButtonRoom.h"
#include "online/NetworkMagnager.h"
#include "online/OnlineNet.h"
#include "online/RankingListView.h"
#include "online/ScoreClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "state/Modules.h"

namespace kv {
namespace {

NetClient& RelayNet() { return OnlineNet::Client(); }

// For "  a b " the first kept index is 2 and the last is 4, so 3 characters, "a b", are returned.
// A string of blanks has no first index and gives "".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

Text* NetworkTextOf(const Ref<InputField>& input) { return input ? input->textComponent.get() : nullptr; }

// A row without that child, or a child without a Text, is skipped, so a row layout may leave a
// label out.
void SetChildText(GameObject* row, const char* child, const std::string& text) {
    if (Transform* t = row->transform()->Find(child))
        if (auto* label = t->gameObject()->GetComponent<Text>()) label->text = text;
}

const Color kRefused{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void MessageNetwork::CallStart() {
    // Set without notifying, so filling in the saved name does not count as the player typing.
    if (inputNamePlay) inputNamePlay->SetTextWithoutNotify(Modules::namePlayOnline);
    if (inputNameRoom) inputNameRoom->SetTextWithoutNotify(Modules::nameRoomOnline);
    // Remembered so that the ResetColor methods can undo the red of a refused name.
    if (Text* t = NetworkTextOf(inputNamePlay)) originColorPlay = t->color;
    if (Text* t = NetworkTextOf(inputNameRoom)) originColorRoom = t->color;
    if (contentFullA) contentFullA->SetActive(false);
    if (loadingTextA) {
        loadingTextA->SetActive(true);
        NamedCall::On(loadingTextA.get(), "CallStart");
    }
    // Makes the next connected refresh swap the loading text for the list.
    shownRooms = false;
    // The browser may be the first online screen of the session.
    if (!RelayNet().IsConnected()) RelayNet().Connect(OnlineNet::kGameVersion);
    // A refresh may still be scheduled from an earlier opening; without this there would be two
    // refresh chains.
    CancelInvoke("UpdateRooms");
    UpdateRooms();
}

void MessageNetwork::UpdateRooms() {
    // Scheduled before anything else, so the early returns below cannot end the refreshing.
    Invoke("UpdateRooms", 3.0f);
    if (!RelayNet().IsConnected()) {
        // Still being reached (or unreachable): keep trying each refresh.
        RelayNet().Connect(OnlineNet::kGameVersion);
        return;
    }
    if (!shownRooms) {
        shownRooms = true;
        if (loadingTextA) loadingTextA->SetActive(false);
        if (contentFullA) contentFullA->SetActive(true);
    }
    // Once the player is in a room the list is left as it is, though the timer keeps running.
    if (RelayNet().InRoom() || !contentListRoom) return;
    Transform* list = contentListRoom->transform();
    // "Item" is the pattern for the rows and lives in the list itself, so the clearing loop has to
    // skip it.
    Transform* item = list->Find("Item");
    if (!item) return;
    // Switched on while copying so that the copies are active too; it is hidden again at the end.
    item->gameObject()->SetActive(true);
    for (int i = list->childCount() - 1; i >= 0; --i) {
        GameObject* child = list->GetChild(i)->gameObject();
        if (child == item->gameObject()) continue;
        // Hidden before Destroy, so an old row cannot show beside the new ones even if its removal
        // takes effect later.
        child->SetActive(false);
        Destroy(child);
    }
    const auto& rooms = RelayNet().RoomList();
    // A long list is cut to its first kMaxListedRooms entries, and an empty one simply leaves no
    // rows.
    const int shown = std::min(static_cast<int>(rooms.size()), kMaxListedRooms);
    for (int i = 0; i < shown; ++i) {
        GameObject* row = Instantiate(item->gameObject(), list);
        row->SetName("ButtonRoom");
        // One player in a room for two reads "1/2".
        SetChildText(row, "Member", std::to_string(rooms[i].playerCount) + "/" + std::to_string(rooms[i].maxPlayers));
        SetChildText(row, "Name", rooms[i].name);
        if (auto* button = row->GetComponent<ButtonRoom>()) {
            button->nameRoom = rooms[i].name;
            // The row calls ButtonJoinSelect on this object when tapped, so it must point at the
            // object carrying this component.
            button->networkManagerBox = gameObject();
        }
    }
    item->gameObject()->SetActive(false);
}

// Returns whether the typed name can be used. Emptiness is tested after trimming and cleaning, so
// a field of blanks is refused, and a refusal leaves the saved name alone.
bool MessageNetwork::CheckAndSavePlay() {
    // ";" separates the room's name list: it cannot be part of a name.
    const std::string name = NetworkMagnager::CleanName(Trim(inputNamePlay ? inputNamePlay->text() : ""));
    if (name.empty()) {
        if (Text* t = NetworkTextOf(inputNamePlay)) t->color = kRefused;
        Invoke("ResetColorPlay", 1.0f);
        return false;
    }
    // Writes the cleaned name back, so the player sees exactly what is saved and sent.
    if (inputNamePlay) inputNamePlay->SetTextWithoutNotify(name);
    Modules::namePlayOnline = name;
    Modules::SaveNetworkNamePlay();
    return true;
}

// Works like CheckAndSavePlay but on the room field, with its own colour timer, so both fields can
// be red at the same time.
bool MessageNetwork::CheckAndSaveRoom() {
    const std::string name = NetworkMagnager::CleanName(Trim(inputNameRoom ? inputNameRoom->text() : ""));
    if (name.empty()) {
        if (Text* t = NetworkTextOf(inputNameRoom)) t->color = kRefused;
        Invoke("ResetColorRoom", 1.0f);
        return false;
    }
    if (inputNameRoom) inputNameRoom->SetTextWithoutNotify(name);
    Modules::nameRoomOnline = name;
    Modules::SaveNetworkNameRoom();
    return true;
}

void MessageNetwork::ResetColorPlay() {
    if (Text* t = NetworkTextOf(inputNamePlay)) t->color = originColorPlay;
}

void MessageNetwork::ResetColorRoom() {
    if (Text* t = NetworkTextOf(inputNameRoom)) t->color = originColorRoom;
}

// Called after CheckAndSavePlay has succeeded, so namePlayOnline holds the name just checked. The
// relay gets it before the room request that follows.
void MessageNetwork::BeforeRequest() {
    // A quick-match search closed earlier must not claim the rooms asked for here.
    if (messageFindBox) NamedCall::On(messageFindBox.get(), "StopSearch");
    RelayNet().SetPlayerName(Modules::namePlayOnline);
}

void MessageNetwork::ButtonCreateRoom() {
    DialogTriggers::ButtonSound();
    // Both checks run before either result is tested, so two bad names turn red on the same press.
    const bool play = CheckAndSavePlay();
    const bool room = CheckAndSaveRoom();
    if (!play || !room) return;
    BeforeRequest();
    NetRoomOptions options;
    // Two is also the player count at which the quick-match dialog starts its countdown.
    options.maxPlayers = 2;
    // A false return means the request was turned down on the spot. The same handler is in the
    // method table, so it can also be called by name.
    if (!RelayNet().CreateRoom(Modules::nameRoomOnline, options)) OnCreateRoomFailed();
}

void MessageNetwork::ButtonJoinRandom() {
    DialogTriggers::ButtonSound();
    if (!CheckAndSavePlay()) return;
    BeforeRequest();
    if (!RelayNet().JoinRandomRoom()) OnJoinRandomFailed();
}

// nameRoom comes from the tapped row, so only the player's name needs checking; the room field is
// neither read nor saved.
void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    DialogTriggers::ButtonSound();
    if (!CheckAndSavePlay()) return;
    BeforeRequest();
    if (!RelayNet().JoinRoom(nameRoom)) OnJoinRoomFailed();
}

void MessageNetwork::OnCreateRoomFailed() { ShowQuickMessage("Room name already exists, please enter another name!", 1.0f); }
void MessageNetwork::OnJoinRandomFailed() { ShowQuickMessage("No room is found at this time, please create a new room!", 1.0f); }
void MessageNetwork::OnJoinRoomFailed() { ShowQuickMessage("The race was started in this room, please choose another room!", 1.0f); }

void MessageNetwork::OnEnteredRoom() {
    if (!roomBox) return;
    // The box is active before its methods are called, and its CallStart comes before
    // UpdateStatus.
    roomBox->SetActive(true);
    DialogTriggers::Open(roomBox.get());
    NamedCall::On(roomBox.get(), "CallStart");
    NamedCall::On(roomBox.get(), "UpdateStatus");
}

void MessageNetwork::ShowQuickMessage(const std::string& text, float seconds) {
    // Drops the timer of the message before. With one-second messages at 0 s and 0.5 s, the second
    // would otherwise vanish at 1 s instead of 1.5 s.
    CancelInvoke("HideQuickMessage");
    if (textContentMessage) textContentMessage->text = text;
    if (quickMessageBox) quickMessageBox->SetActive(true);
    Invoke("HideQuickMessage", seconds);
}

void MessageNetwork::HideQuickMessage() {
    if (quickMessageBox) quickMessageBox->SetActive(false);
}

// Only these two timers are cancelled; the colour resets stay scheduled, so a name refused just
// before closing can still get its colour back.
void MessageNetwork::ButtonCloseBox() {
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    // Called directly because the timer that would have hidden the message has just been
    // cancelled.
    HideQuickMessage();
    DialogTriggers::Close(gameObject());
    DialogTriggers::ButtonSound();
}

void MessageNetwork::ButtonNetwork() {
    if (panelNetwork) panelNetwork->SetActive(true);
    if (panelRanking) panelRanking->SetActive(false);
    DialogTriggers::ButtonSound();
}

void MessageNetwork::ButtonRanking() {
    if (panelNetwork) panelNetwork->SetActive(false);
    if (panelRanking) panelRanking->SetActive(true);
    // Each opening hides the previous ranking behind the loading text until a new list arrives.
    if (contentFullB) contentFullB->SetActive(false);
    if (loadingTextB) {
        loadingTextB->SetActive(true);
        NamedCall::On(loadingTextB.get(), "CallStart");
    }
    StartLoadRanking();
    DialogTriggers::ButtonSound();
}

void MessageNetwork::StartLoadRanking() {
    // A poll from an earlier press may be pending; cancelling it keeps a single chain per request.
    CancelInvoke("PostDataMultiplayer");
    // The post starts before the first look at statusPost, since that flag decides when the list
    // may be requested.
    if (scoreClient) scoreClient->PostScore();
    PostDataMultiplayer();
}

// The ranking is asked for only once the post has been taken; a refused post leaves the loading text.
void MessageNetwork::PostDataMultiplayer() {
    if (!scoreClient) return;
    if (!scoreClient->statusPost) {
        Invoke("PostDataMultiplayer", 1.0f);
        return;
    }
    scoreClient->RequestList(ScoreBoard::multiplayer);
}

void MessageNetwork::OnMultiplayerList(const std::vector<RankingRow>& rows) {
    // An empty answer returns before anything is touched, so the loading text stays and no blank
    // panel is shown.
    if (rows.empty() || !listTempMultiPlayer || !contentFullB) return;
    // The previous panel is removed first, so rankings do not pile up in contentFullB.
    if (panelTopMultiPlayer) Destroy(panelTopMultiPlayer.get());
    panelTopMultiPlayer = RankingListView::Build(*listTempMultiPlayer, rows, Modules::colorListLine,
                                                 contentFullB->transform(), pointListMultiPlayer);
    if (loadingTextB) loadingTextB->SetActive(false);
    contentFullB->SetActive(true);
}

// The timers use these names, as does ButtonRoom for ButtonJoinSelect, so renaming an entry means
// changing the strings at its callers.
const MethodTable* MessageNetwork::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageNetwork>()
                                     .Add("CallStart", &MessageNetwork::CallStart)
                                     .Add("UpdateRooms", &MessageNetwork::UpdateRooms)
                                     .Add("ButtonCreateRoom", &MessageNetwork::ButtonCreateRoom)
                                     .Add("ButtonJoinRandom", &MessageNetwork::ButtonJoinRandom)
                                     .Add("ButtonJoinSelect", &MessageNetwork::ButtonJoinSelect)
                                     .Add("HideQuickMessage", &MessageNetwork::HideQuickMessage)
                                     .Add("ResetColorPlay", &MessageNetwork::ResetColorPlay)
                                     .Add("ResetColorRoom", &MessageNetwork::ResetColorRoom)
                                     .Add("ButtonCloseBox", &MessageNetwork::ButtonCloseBox)
                                     .Add("ButtonNetwork", &MessageNetwork::ButtonNetwork)
                                     .Add("ButtonRanking", &MessageNetwork::ButtonRanking)
                                     .Add("PostDataMultiplayer", &MessageNetwork::PostDataMultiplayer)
                                     .Add("OnEnteredRoom", &MessageNetwork::OnEnteredRoom)
                                     .Add("OnCreateRoomFailed", &MessageNetwork::OnCreateRoomFailed)
                                     .Add("OnJoinRandomFailed", &MessageNetwork::OnJoinRandomFailed)
                                     .Add("OnJoinRoomFailed", &MessageNetwork::OnJoinRoomFailed);
    return &t;
}

}  // namespace kv
