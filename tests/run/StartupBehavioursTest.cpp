/*
 * Drives the startup components through an Engine in fixed steps of a sixtieth of a second and
 * checks what they show at chosen moments. Several tests sample shortly before and shortly after
 * an expected change, which pins its time without naming the exact frame. Components that act on
 * activation are added to an inactive object, which is switched on once everything they need is in
 * place. Modules, Time and SceneManager are static, so the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CheckActiveMain.h"
#include "run/LoadController.h"
#include "run/RunEffectPanel.h"
#include "run/TextLoading.h"
#include "state/Modules.h"
#include "tests/run/RunFakes.h"

namespace kv {
namespace {

constexpr float kStartupFrame = 1.0f / 60.0f;

// Modules and SceneManager are put back before and after a test, so neither a pool nor a scene
// leaks into the next one. The engine is new for each test, as gtest builds a fresh fixture.
class StartupBehavioursTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        Time::Reset();
        SceneManager::Clear();
    }
    void TearDown() override {
        SceneManager::Clear();
        Modules::ResetToDefaults();
    }
    // Rounds to whole frames: 0.9 s gives 54 and 0.2 s gives 12. The added 0.5 keeps a product
    // just under a whole number from losing a frame in the cast.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kStartupFrame); }
    Engine engine;
};

TEST_F(StartupBehavioursTest, LoaderFillsThePoolWithItsBarThenLoadsTheGame) {
    bool loaded = false;
    SceneManager::Register("MainGame", 2, [&] { loaded = true; });
    GameObject* pool = GameObject::Create("PoolTerrains");
    FakePoolFiller* filler = pool->AddComponent<FakePoolFiller>();
    GameObject* screen = GameObject::Create("Loader");
    // Inactive while its fields are filled, so the loader first becomes active with pool, colours
    // and bar set.
    screen->SetActive(false);
    auto* loader = screen->AddComponent<LoadController>();
    loader->poolTerrains = pool;
    loader->colorStart = Color(1, 0, 0, 1);
    loader->colorEnd = Color(0, 1, 0, 1);
    Image* bar = GameObject::Create("Bar")->AddComponent<Image>();
    loader->imgProgress = bar;
    screen->SetActive(true);

    // After 0.9 s the pool is published in Modules but not yet filling; by 1.1 s it is, so the
    // start lies between.
    RunSeconds(0.9f);
    EXPECT_FALSE(filler->started);
    EXPECT_EQ(Modules::poolTerrains, pool);
    RunSeconds(0.2f);
    EXPECT_TRUE(filler->started);
    // Halfway from red (1, 0, 0) to green (0, 1, 0) gives r = 0.5 and g = 0.5.
    filler->percent = 0.5f;
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(bar->color.r, 0.5f);
    EXPECT_FLOAT_EQ(bar->color.g, 0.5f);
    filler->percent = 1.0f;
    RunSeconds(1.1f);  // the closing transition runs 1.2 s
    EXPECT_FALSE(loaded);
    // Makes 1.3 s since the pool was full, past the end of the transition.
    RunSeconds(0.2f);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
    EXPECT_TRUE(Modules::poolTerrains) << "the pool outlives the loading scene";
}

TEST_F(StartupBehavioursTest, LoadingLabelCyclesZeroToThreeDots) {
    GameObject* go = GameObject::Create("Loading");
    auto* loading = go->AddComponent<TextLoading>();
    loading->textLoading = go->AddComponent<Text>();
    loading->CallStart();
    std::vector<std::string> shown;
    // Samples fall at 0.3, 1.3, 2.3, 3.3 and 4.3 s: four show the full cycle and the fifth its
    // restart.
    RunSeconds(0.3f);
    shown.push_back(loading->textLoading->text);
    for (int i = 0; i < 4; ++i) {
        RunSeconds(1.0f);
        shown.push_back(loading->textLoading->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
}

TEST_F(StartupBehavioursTest, TransitionPanelOpensAndHidesAfterItsTime) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    // Sits on the same object to catch the trigger, which is expected on activation, before any
    // frame has run.
    auto* trigger = go->AddComponent<FakeDialog>();
    go->AddComponent<RunEffectPanel>();
    go->SetActive(true);
    EXPECT_EQ(trigger->triggers, std::vector<std::string>{"TriOpen"});
    RunSeconds(1.0f);
    EXPECT_TRUE(go->activeSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(StartupBehavioursTest, TrackIsShownOnlyWithTheMainPage) {
    GameObject* pool = GameObject::Create("PoolTerrains");
    // The component is not handed the pool, so this shared pointer must be set before the root is
    // switched.
    Modules::poolTerrains = pool;
    GameObject* mainRoot = GameObject::Create("ContainMainGame");
    mainRoot->AddComponent<CheckActiveMain>();
    // No frame is run: the pool has to follow within the SetActive call itself.
    mainRoot->SetActive(false);
    EXPECT_FALSE(pool->activeSelf());
    mainRoot->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

}  // namespace
}  // namespace kv
