#include "content/scenes/MenuScene.h"

#include "content/scenes/MenuAccount.h"
#include "content/scenes/SceneBackdrop.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "run/UIManager.h"

namespace kv {

void MenuScene::Build() {
    SceneBackdrop::Build();
    GameObject* canvas = UiKit::Canvas("CanvasMenu", 0);
    Transform* root = canvas->transform();
    UiKit::Label("TextGameName", root, {0.5f, 1.0f}, {0.0f, -170.0f}, {440.0f, 90.0f}, 64)->text = "KARVOLIN";
    UiKit::Label("TextSubtitle", root, {0.5f, 1.0f}, {0.0f, -235.0f}, {440.0f, 40.0f}, 24)->text =
        "Multiplayer Runner";

    Button* play = UiKit::IconButton("ButtonPlay", root, "play", {0.5f, 0.5f}, {0.0f, -40.0f}, {260.0f, 130.0f},
                                     UiKit::Palette::play, [] { SceneManager::LoadScene("LoadData"); });
    play->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text = "PLAY";

    // Shown by the account once the device is signed in.
    Button* tournament = UiKit::IconButton("ButtonTournament", root, "trophy", {0.5f, 0.5f}, {-75.0f, -190.0f},
                                           {130.0f, 96.0f}, UiKit::Palette::accent,
                                           [] { SceneManager::LoadScene("LoadData_Tournament"); });
    Button* leaderboard = UiKit::IconButton("ButtonLeaderboard", root, "flag", {0.5f, 0.5f}, {75.0f, -190.0f},
                                            {130.0f, 96.0f}, UiKit::Palette::menu,
                                            [] { SceneManager::LoadScene("Leaderboard"); });
    tournament->gameObject()->SetActive(false);
    leaderboard->gameObject()->SetActive(false);
    MenuAccount::Build(root, tournament->gameObject(), leaderboard->gameObject());

    GameObject* pannel = UiKit::Dialog("TournamentPannel", root, "TOURNAMENT");
    GameObject* manager = GameObject::Create("UIManager");
    auto* ui = manager->AddComponent<UIManager>();
    ui->TournamentPannel = pannel;
    ui->sceneIndex = 3;
}

}  // namespace kv
