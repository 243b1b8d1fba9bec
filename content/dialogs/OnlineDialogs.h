#pragma once

namespace kv {

class GameObject;
class PageMainGame;
class Transform;

// The online race's screens and objects.
class OnlineDialogs {
public:
    // The quick-match dialog ("FindOpponentsBox", `MessageFindOpponent`): both avatars, a spinner
    // while searching, the countdown, and its close button.
    static GameObject* BuildFindOpponents(Transform* canvas);
    // The room browser ("NetworkBox", `MessageNetwork`): names, the room list with its row
    // template "Item", create and random join, the notice, and the ranking tab.
    static GameObject* BuildNetworkBox(Transform* canvas);
    // The waiting room ("RoomBox", `MessageRoom`).
    static GameObject* BuildRoomBox(Transform* canvas);
    // The race result's screen: the win/lose words ("PanelTextEffectWinLose": a background, then
    // a line of the result, the milestone and its coins) on the canvas, and in front of the main
    // camera the stage for the hero's result model with its win/lose backdrop (`ColorBGWinLose`).
    static void BuildResultScreen(PageMainGame* page, Transform* canvas);
    // The box under the race result ("ResultOnlineBox", `MessageResultOnline`).
    static GameObject* BuildResultOnline(Transform* canvas);
    // Fills the play screen's opponent panel: live picture, avatar, loading mark, result text.
    static void BuildPanelViewEnemy(GameObject* panel);
    // The race manager ("NetworkManager", view 1), its two picture-sender templates and the race
    // camera that renders this player's view for the opponent.
    static GameObject* BuildNetworkManager(PageMainGame* page);
};

}  // namespace kv
