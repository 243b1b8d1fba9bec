#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class InputField;
class Text;

// The room browser: the player's and the room's names, the list of open rooms (refreshed every
// 3 seconds while not in a room), create, join at random or join a listed room. Entering a room
// opens the waiting room (`MessageRoom`).
class MessageNetwork final : public Component {
    KV_COMPONENT(MessageNetwork)
public:
    static constexpr int kMaxListedRooms = 10;

    Ref<InputField> inputNamePlay, inputNameRoom;
    Color originColorPlay{1.0f}, originColorRoom{1.0f};
    Ref<GameObject> contentFullA, loadingTextA, contentListRoom;
    Ref<GameObject> quickMessageBox;
    Ref<Text> textContentMessage;
    Ref<GameObject> panelNetwork, panelRanking;
    Ref<GameObject> roomBox, messageFindBox;
    // The room list has been shown since the dialog opened.
    bool shownRooms = false;

    void CallStart();
    void UpdateRooms();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ShowQuickMessage(const std::string& text, float seconds);
    void HideQuickMessage();
    void ResetColorPlay();
    void ResetColorRoom();
    void ButtonCloseBox();
    void ButtonNetwork();
    void ButtonRanking();
    // Told by the race manager.
    void OnEnteredRoom();
    void OnCreateRoomFailed();
    void OnJoinRandomFailed();
    void OnJoinRoomFailed();

    const MethodTable* Methods() const override;

private:
    void BeforeRequest();
};

}  // namespace kv
