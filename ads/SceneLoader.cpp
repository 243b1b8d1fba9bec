/*
 * Counts earned advertisement rewards and switches scenes. ShowRewarded plays an advertisement
 * whose callback reaches GiveEarnedReward, which lowers the counter, refreshes the text and goes
 * on to LoadDataTournament once the counter is down.
 */
#include "ads/SceneLoader.h"

#include <string>

#include "platform/ads/AdManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace kv {

void SceneLoader::OnEnable() { ShowCounter(); }

void SceneLoader::ShowRewarded() {
    if (!AdManager::IsRewardedInterstitialAvailable()) return;
    Ref<SceneLoader> self = this;
    AdManager::ShowRewardedInterstitial([self] {
        if (self) self->GiveEarnedReward();
    });
}

void SceneLoader::GiveEarnedReward() {
    index += 1;
    Debug::Log("value: " + std::to_string(index));
    // With the defaults, rewards one to three leave the counter at 3, 2 and 1 and return; the
    // fourth brings it to 0 and falls through to the tournament. Later rewards skip the countdown,
    // so the counter does not go below zero.
    if (index <= 4) {
        counter -= 1;
        ShowCounter();
        if (counter != 0) return;
    }
    if (unlockAds) unlockAds->SetActive(false);
    LoadDataTournament();
}

void SceneLoader::LoadDataTournament() {
    // Entering with advertisements still owed shows the unlock panel instead of loading the scene.
    if (counter <= 0)
        SceneManager::LoadScene("LoadData_Tournament");
    else if (unlockAds)
        unlockAds->SetActive(true);
}

void SceneLoader::LoadLeaderboard() { SceneManager::LoadScene("Leaderboard"); }

void SceneLoader::LoadData() { SceneManager::LoadScene("LoadData"); }

void SceneLoader::ShowCounter() {
    if (text) text->text = std::to_string(counter);
}

const MethodTable* SceneLoader::Methods() const {
    static const MethodTable t = MethodTable::Of<SceneLoader>()
                                     .Add("ShowRewarded", &SceneLoader::ShowRewarded)
                                     .Add("GiveEarnedReward", &SceneLoader::GiveEarnedReward)
                                     .Add("LoadDataTournament", &SceneLoader::LoadDataTournament)
                                     .Add("LoadLeaderboard", &SceneLoader::LoadLeaderboard)
                                     .Add("LoadData", &SceneLoader::LoadData);
    return &t;
}

}  // namespace kv
