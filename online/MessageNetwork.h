#pragma once
#include <string>
#include <vector>

#include "online/RankingRow.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class InputField;
class ScoreClient;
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
    // Ranking tab: the score post (the player's online results) and then the multiplayer list.
    Ref<GameObject> contentFullB, loadingTextB, listTempMultiPlayer, panelTopMultiPlayer;
    Vector3 pointListMultiPlayer{0.0f};
    Ref<ScoreClient> scoreClient;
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
    void StartLoadRanking();
    void PostDataMultiplayer();
    void OnMultiplayerList(const std::vector<RankingRow>& rows);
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
