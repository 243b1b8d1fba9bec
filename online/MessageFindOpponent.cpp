/*
 * Runs the quick-match search as a once-a-second poll. CallStart resets the dialog and enters
 * CheckRooms, which connects, asks for a random room or waits for a second player, depending on
 * the client's state. With two players in the room the poll ends and RunCountTime takes over, then
 * asks the network manager to start the game. Both loops reschedule themselves through Invoke, so
 * CancelInvoke is what stops a search.
 */
#include "online/MessageFindOpponent.h"

#include <string>

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "online/NetworkMagnager.h"
#include "online/OnlineNet.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetClient.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

NetClient& MatchNet() { return OnlineNet::Client(); }

// A player without an avatar gets the placeholder picture, which also clears the last opponent's
// from the dialog.
void ShowAvatar(const Ref<Image>& image, const std::shared_ptr<Sprite>& avatar) {
    if (!image) return;
    image->sprite = avatar ? avatar : Modules::iconAvatarNull;
}

// The name is set before connecting and again on each retry, so the client has the current one
// when the connection is made.
void Connect() {
    MatchNet().SetPlayerName(NetworkMagnager::CleanName(Modules::namePlayOnline));
    if (!MatchNet().IsConnected()) MatchNet().Connect(OnlineNet::kGameVersion);
}

}  // namespace

void MessageFindOpponent::CallStart() {
    // The best region is measured afresh for every search.
    if (PreferenceStore::Shared().HasKey(NetClient::kBestRegionKey)) {
        PreferenceStore::Shared().DeleteKey(NetClient::kBestRegionKey);
        PreferenceStore::Shared().Flush();
    }
    // Comes after the stored region is deleted, so this connection cannot pick up the old
    // measurement.
    Connect();
    Modules::fbEnemyAvatar = nullptr;
    ShowAvatar(myAvatar, Modules::fbMyAvatar);
    UpdateAvatarEnemy();
    if (iconLoading) iconLoading->SetActive(true);
    if (numLoading) numLoading->SetActive(false);
    randomRoom = false;
    isClose = false;
    searching = true;
    countTime = 3;
    // Drops timers left from an earlier search; otherwise reopening the dialog would leave two
    // CheckRooms chains running side by side.
    CancelInvoke();
    CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
    ShowStatus(!MatchNet().IsConnected());
    if (MatchNet().InRoom()) {
        if (MatchNet().PlayerCount() == 2) {
            NamedCall::On(Modules::networkManager.get(), "SyncAvatar");
            if (iconLoading) iconLoading->SetActive(false);
            if (numLoading) numLoading->SetActive(true);
            if (textCount) textCount->text = std::to_string(countTime);
            Invoke("RunCountTime", 1.0f);
            // Returning here skips the rescheduling below, so the poll and the countdown do not
            // run together. A room with one player falls through and is checked again.
            return;
        }
    } else if (MatchNet().InLobby()) {
        // The flag limits a search to one join request: later polls in the lobby only wait for its
        // outcome.
        if (!randomRoom) {
            MatchNet().JoinRandomRoom();
            randomRoom = true;
        }
    } else {
        // Not connected (the relay is down or still being reached): keep trying once a second.
        Connect();
    }
    Invoke("CheckRooms", 1.0f);
}

// CheckRooms has already shown 3, so the steps here show 2, 1 and 0, and the game starts with the
// 0, three seconds after the room filled.
void MessageFindOpponent::RunCountTime() {
    countTime -= 1;
    if (textCount) textCount->text = std::to_string(countTime);
    if (countTime >= 1) {
        Invoke("RunCountTime", 1.0f);
        return;
    }
    CancelInvoke();
    NamedCall::On(Modules::networkManager.get(), "StartGame");
}

void MessageFindOpponent::UpdateAvatarEnemy() { ShowAvatar(enemyAvatar, Modules::fbEnemyAvatar); }

// The timers are cancelled first, so no pending step can look for a room or start the game once
// the dialog is closed.
void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    DialogTriggers::Close(gameObject());
    if (MatchNet().InRoom()) NamedCall::On(Modules::networkManager.get(), "CancelRoom");
    DialogTriggers::ButtonSound();
    isClose = true;
}

void MessageFindOpponent::ButtonOpenRooms() {
    // Closing first ends this search and cancels its room before the browser opens. Clearing the
    // flag then leaves room requests to the browser.
    ButtonCloseBox();
    searching = false;
    if (!roomBrowser) return;
    roomBrowser->SetActive(true);
    NamedCall::On(roomBrowser.get(), "CallStart");
    DialogTriggers::Open(roomBrowser.get());
}

void MessageFindOpponent::ShowStatus(bool connecting) {
    if (!textStatus) return;
    textStatus->gameObject()->SetActive(connecting);
    if (connecting) DialogText::Set(textStatus, AllLanguages::menuWaitMoment);
}

// CheckRooms and RunCountTime are scheduled by these names, so the strings given to Invoke must
// match them.
const MethodTable* MessageFindOpponent::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageFindOpponent>()
                                     .Add("CallStart", &MessageFindOpponent::CallStart)
                                     .Add("CheckRooms", &MessageFindOpponent::CheckRooms)
                                     .Add("RunCountTime", &MessageFindOpponent::RunCountTime)
                                     .Add("UpdateAvatarEnemy", &MessageFindOpponent::UpdateAvatarEnemy)
                                     .Add("ButtonCloseBox", &MessageFindOpponent::ButtonCloseBox)
                                     .Add("StopSearch", &MessageFindOpponent::StopSearch)
                                     .Add("ButtonOpenRooms", &MessageFindOpponent::ButtonOpenRooms);
    return &t;
}

}  // namespace kv
