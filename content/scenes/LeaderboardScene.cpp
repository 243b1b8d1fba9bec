#include "content/scenes/LeaderboardScene.h"

#include "content/scenes/SceneBackdrop.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace kv {

void LeaderboardScene::Build() {
    SceneBackdrop::Build();
    Transform* root = UiKit::Canvas("CanvasLeaderboard", 0)->transform();
    GameObject* card = UiKit::Panel("ContainLeaderboard", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 640.0f},
                                    UiKit::Palette::card);
    UiKit::Label("Title", card->transform(), {0.5f, 1.0f}, {0.0f, -44.0f}, {380.0f, 52.0f}, 34)->text = "LEADERBOARD";
    UiKit::Node("ContentList", card->transform(), {0.5f, 0.5f}, {0.0f, -20.0f}, {400.0f, 480.0f});
    UiKit::IconButton("ButtonHome", card->transform(), "close", {1.0f, 1.0f}, {-34.0f, -34.0f}, {52.0f, 52.0f},
                      UiKit::Palette::accent, [] { SceneManager::LoadScene("MainMenu"); });
}

}  // namespace kv
