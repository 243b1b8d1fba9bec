/*
 * Shows who is in the room by reading Modules::listNamePlayer, and passes kick, start and close on
 * by name to the network manager. UpdateStatus is the refresh, called whenever that list changes
 * while the box is visible. With fewer than two names it falls back to ResetDefault.
 */
#include "online/MessageRoom.h"

#include "meta/DialogTriggers.h"
#include "online/OnlineNet.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "state/Modules.h"

namespace kv {
namespace {

// Greyed out and deaf while disabled.
void SetUsable(const Ref<Button>& button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    // Fades only the first Graphic found in the button's tree; further graphics keep their own
    // alpha.
    if (auto* face = button->gameObject()->GetComponentInChildren<Graphic>())
        face->color.a = usable ? 1.0f : 0.4f;
}

}  // namespace

void MessageRoom::CallStart() { ResetDefault(); }

void MessageRoom::ResetDefault() {
    if (textTitleMessage) textTitleMessage->text = OnlineNet::Client().RoomName() + " (1/2)";
    if (nameCompetitor) nameCompetitor->text = "COMPETITOR";
    SetUsable(butKick, false);
    SetUsable(butStart, false);
}

void MessageRoom::UpdateStatus() {
    const auto& names = Modules::listNamePlayer;
    // Also guards the names[1] and names[0] reads below.
    if (names.size() < 2) {
        ResetDefault();
        return;
    }
    NetClient& net = OnlineNet::Client();
    if (textTitleMessage) textTitleMessage->text = net.RoomName() + " (2/2)";
    const bool master = net.IsMasterClient();
    // The master puts its own name first and the joiner's second. With {"Ann", "Bo"} Ann's screen
    // shows Bo and Bo's shows Ann.
    if (nameCompetitor) nameCompetitor->text = master ? names[1] : names[0];
    SetUsable(butKick, master);
    SetUsable(butStart, master);
}

void MessageRoom::ButtonKick() {
    NamedCall::On(Modules::networkManager.get(), "KickPlayer");
    DialogTriggers::ButtonSound();
}

void MessageRoom::ButtonStart() { NamedCall::On(Modules::networkManager.get(), "StartGame"); }

void MessageRoom::ButtonClose() {
    // The room is left before the box closes, so the other player is not kept waiting.
    NamedCall::On(Modules::networkManager.get(), "CancelRoom");
    DialogTriggers::Close(gameObject());
    DialogTriggers::ButtonSound();
}

const MethodTable* MessageRoom::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageRoom>()
                                     .Add("CallStart", &MessageRoom::CallStart)
                                     .Add("ResetDefault", &MessageRoom::ResetDefault)
                                     .Add("UpdateStatus", &MessageRoom::UpdateStatus)
                                     .Add("ButtonKick", &MessageRoom::ButtonKick)
                                     .Add("ButtonStart", &MessageRoom::ButtonStart)
                                     .Add("ButtonClose", &MessageRoom::ButtonClose);
    return &t;
}

}  // namespace kv
