#include "content/scenes/GameScenes.h"

#include "content/scenes/LeaderboardScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainGameScene.h"
#include "content/scenes/MenuScene.h"
#include "platform/core/SceneManager.h"

namespace kv {

void RegisterGameScenes() {
    SceneManager::Register("MainMenu", 0, [] { MenuScene::Build(); });
    SceneManager::Register("LoadData", 1, [] { LoadingScene::Build(MainGameScene::kName); });
    SceneManager::Register(MainGameScene::kName, 2, [] { MainGameScene::Build(false); });
    SceneManager::Register(MainGameScene::kTournamentName, 3, [] { MainGameScene::Build(true); });
    SceneManager::Register("LoadData_Tournament", 4, [] { LoadingScene::Build(MainGameScene::kTournamentName); });
    SceneManager::Register("Leaderboard", 5, [] { LeaderboardScene::Build(); });
}

}  // namespace kv
