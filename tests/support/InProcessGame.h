// The real game's scenes run in process: from the menu through the loading screen into the main
// game on a fresh data folder, with or without the game's own input, physics and clip systems.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv::test {

class InProcessGame : public ::testing::Test {
protected:
    // Call with ASSERT_NO_FATAL_FAILURE: it stops at the first step that does not happen.
    // The menu scene on a fresh data folder, run for `seconds`; the device's language as set before.
    void OpenMainMenu(const std::string& folderName, bool gameSystems, float seconds = 0.2f) {
        Modules::ResetToDefaults();
        Time::Reset();
        Input::Reset();
        Debug::SetEcho(false);
        if (gameSystems && !systems_) systems_ = std::make_unique<GameSystems>(engine_, nullptr);
        dir_ = std::filesystem::temp_directory_path() / ("karvolin-" + folderName + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::string error;
        ASSERT_TRUE(StartupLoad::OpenDataFolder(dir_.string(), &error)) << error;
        SceneManager::Clear();
        RegisterGameScenes();
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
        RunSeconds(seconds);
    }
    void EnterMainGame(const std::string& folderName, bool gameSystems) {
        ASSERT_NO_FATAL_FAILURE(OpenMainMenu(folderName, gameSystems));
        ASSERT_TRUE(Button::FindClickable("ButtonPlay")->Click());
        RunSeconds(6.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "MainGame");
    }
    // Taps to play and runs until the run has started.
    void StartRun() {
        ASSERT_TRUE(Button::FindClickable("ButtonTapToPlay")->Click());
        for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) RunSeconds(1.0f / 60.0f);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
    void TearDown() override {
        engine_.DestroyAll();
        systems_.reset();
        SceneManager::Clear();
        Modules::ResetToDefaults();
        Input::Reset();
        std::filesystem::remove_all(dir_);
    }
    void RunSeconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }

    Engine engine_;
    std::unique_ptr<GameSystems> systems_;
    std::filesystem::path dir_;
};

}  // namespace kv::test
