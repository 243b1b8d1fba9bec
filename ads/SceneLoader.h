#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;
class Text;

// The tournament gate: four watched rewarded advertisements open the tournament.
class SceneLoader final : public Component {
    KV_COMPONENT(SceneLoader)
public:
    Ref<GameObject> unlockAds;
    Ref<Text> text;
    int index = 0;
    int counter = 4;

    void OnEnable() override;

    void ShowRewarded();
    void GiveEarnedReward();
    void LoadDataTournament();
    void LoadLeaderboard();
    void LoadData();

    const MethodTable* Methods() const override;

private:
    void ShowCounter();
};

}  // namespace kv
