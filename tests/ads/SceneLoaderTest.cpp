/*
 * Drives a reward-counted gate: each earned reward lowers the number on screen, and the tournament
 * scene becomes active only on a frame after the fourth.
 */
#include <gtest/gtest.h>

#include "ads/SceneLoader.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        SceneManager::Clear();
        SceneManager::Register("LoadData_Tournament", 4, [] { GameObject::Create("TournamentLoader"); });
        GameObject* go = GameObject::Create("Gate");
        // The object stays inactive until unlockAds and text are assigned, so activation finds
        // both set; the counter already reads "4" before any frame has run.
        go->SetActive(false);
        gate = go->AddComponent<SceneLoader>();
        gate->unlockAds = GameObject::Create("UnlockAds");
        gate->text = GameObject::Create("Counter")->AddComponent<Text>();
        go->SetActive(true);
    }
    void TearDown() override { SceneManager::Clear(); }
    Engine engine;
    SceneLoader* gate = nullptr;
};

TEST_F(SceneLoaderTest, TheFourthRewardOpensTheTournamentAfterCountingDown) {
    EXPECT_EQ(gate->text->text, "4");
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        gate->GiveEarnedReward();
        shown.push_back(gate->text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "") << "not yet";
    // Three rewards and a frame left the scene name empty; this fourth one completes the count,
    // and the frame after it makes the switch visible.
    gate->GiveEarnedReward();
    EXPECT_EQ(Debug::Lines().back(), "value: 4");
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadData_Tournament");
}

TEST_F(SceneLoaderTest, EnteringBeforeTheCountIsDoneShowsTheAskPanel) {
    // Hidden first, so that an active panel afterwards can only come from LoadDataTournament.
    gate->unlockAds->SetActive(false);
    gate->LoadDataTournament();
    EXPECT_TRUE(gate->unlockAds->activeSelf());
}

}  // namespace
}  // namespace kv
