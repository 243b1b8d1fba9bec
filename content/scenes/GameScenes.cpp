#include "content/scenes/GameScenes.h"

#include "content/scenes/GameAds.h"
#include "content/scenes/LeaderboardScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainGameScene.h"
#include "content/scenes/MenuScene.h"
#include "platform/core/SceneManager.h"

namespace kv {

void RegisterGameScenes() {
    // Whichever scene the game starts in, the advertising is in place before it is built.
    SceneManager::Register("MainMenu", 0, [] { GameAds::Place(); MenuScene::Build(); });
    SceneManager::Register("LoadData", 1, [] { GameAds::Place(); LoadingScene::Build(MainGameScene::kName); });
    SceneManager::Register(MainGameScene::kName, 2, [] { GameAds::Place(); MainGameScene::Build(false); });
    SceneManager::Register(MainGameScene::kTournamentName, 3, [] { GameAds::Place(); MainGameScene::Build(true); });
    SceneManager::Register("LoadData_Tournament", 4,
                           [] { GameAds::Place(); LoadingScene::Build(MainGameScene::kTournamentName); });
    // Opening the leaderboard is a break between runs: an interstitial there, when one is ready.
    SceneManager::Register("Leaderboard", 5, [] {
        GameAds::Place();
        LeaderboardScene::Build();
        GameAds::ShowOnEntry();
    });
}

}  // namespace kv
