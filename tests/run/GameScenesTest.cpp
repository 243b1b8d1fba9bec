/*
 * Walks the registered scenes from the main menu through loading into the main game by clicking
 * buttons by name and stepping frames by hand, then checks the UI dump and the static Modules
 * state. The fixture loads MainMenu over an emptied data folder, so a test that needs the main
 * game has to tap Play and wait first. Modules and SceneManager outlive a test, which is why they
 * are reset before the scenes are registered and again after the engine's objects are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/scenes/GameScenes.h"
#include "content/scenes/UiDump.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

bool Contains(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The real scenes on a headless engine with a fresh data folder.
class GameScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        Time::Reset();
        Debug::SetEcho(false);
        // The process id keeps test processes that run side by side out of each other's folder,
        // and removing the folder first drops what an earlier process with the same id may have
        // left.
        dir = fs::temp_directory_path() / ("karvolin-scenes-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::string error;
        ASSERT_TRUE(StartupLoad::OpenDataFolder(dir.string(), &error)) << error;
        SceneManager::Clear();
        RegisterGameScenes();
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    }
    void TearDown() override {
        engine.DestroyAll();
        SceneManager::Clear();
        Modules::ResetToDefaults();
        fs::remove_all(dir);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 3.5 s gives 210 frames.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }
    // False means either that no clickable button has this name or that the click was refused.
    bool Tap(const char* name) {
        Button* button = Button::FindClickable(name);
        return button && button->Click();
    }
    PageMainGame* Page() {
        for (GameObject* root : engine.Roots())
            if (auto* page = root->GetComponentInChildren<PageMainGame>()) return page;
        return nullptr;
    }

    Engine engine;
    fs::path dir;
};

TEST_F(GameScenesTest, MenuOffersPlayAtOnceAndHidesTheAccountEntries) {
    RunSeconds(0.1f);
    EXPECT_TRUE(Button::FindClickable("ButtonPlay"));
    EXPECT_FALSE(Button::FindClickable("ButtonTournament"));
    EXPECT_FALSE(Button::FindClickable("ButtonLeaderboard"));
}

TEST_F(GameScenesTest, PlayGoesThroughTheLoadingScreenToTheMainPageInItsMenuState) {
    ASSERT_TRUE(Tap("ButtonPlay"));
    // Six frames are enough to leave the menu but not to finish loading, so the loading scene can
    // be seen before the next 3 s end it.
    RunSeconds(0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadData");
    EXPECT_EQ(Modules::totalUseGame, 1);
    RunSeconds(3.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainGame");
    EXPECT_TRUE(Modules::poolTerrains) << "the pool survives into the game";
    EXPECT_TRUE(Modules::audioButton) << "the resource list handed over its sounds";
    PageMainGame* page = Page();
    ASSERT_TRUE(page);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    const nlohmann::json ui = DumpUi();
    EXPECT_TRUE(Contains(ui["pages"], "ContainUIMenu")) << ui;
    EXPECT_FALSE(Contains(ui["pages"], "ContainUIPlay")) << ui;
    EXPECT_EQ(ui["labels"]["textTapToPlay"], "Tap to play") << ui;
}

TEST_F(GameScenesTest, TapToPlayStartsARunThatGoesLiveWithTheRunScreen) {
    ASSERT_TRUE(Tap("ButtonPlay"));
    RunSeconds(3.5f);
    ASSERT_TRUE(Tap("ButtonTapToPlay"));
    RunSeconds(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    const nlohmann::json ui = DumpUi();
    EXPECT_TRUE(Contains(ui["pages"], "ContainUIPlay")) << ui;
    EXPECT_FALSE(Contains(ui["pages"], "ContainUIMenu")) << ui;
    EXPECT_TRUE(Button::FindClickable("ButtonPause"));
}

TEST_F(GameScenesTest, MenuButtonsOpenTheirPageOrDialog) {
    ASSERT_TRUE(Tap("ButtonPlay"));
    RunSeconds(3.5f);
    ASSERT_TRUE(Tap("ButtonShop"));
    EXPECT_TRUE(Contains(DumpUi()["pages"], "ContainShopItem"));
    EXPECT_FALSE(Contains(DumpUi()["pages"], "ContainMainGame"));
    // The shop has replaced the main page, so the way home comes before the settings button.
    ASSERT_TRUE(Tap("ButtonGoHome"));
    ASSERT_TRUE(Tap("ButtonSetting"));
    EXPECT_TRUE(Contains(DumpUi()["dialogs"], "MesSetting"));
    EXPECT_FALSE(Page()->CheckNoMessageShow());
}

}  // namespace
}  // namespace kv
