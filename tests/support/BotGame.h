// The whole game headless in this process, as `karvolin --headless --bot` plays it, on a fresh data
// folder, with its services at a port where nothing listens.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/karvolin/Autopilot.h"
#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/notify/LocalNotifications.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv::test {

// A derived test finds the MainMenu scene loaded and the bot already added to the engine when its
// body starts. Modules and SceneManager hold process-wide state, so they are put back both before
// and after a test, which keeps one test from colouring the next.
class BotGame : public ::testing::Test {
protected:
    explicit BotGame(std::string folderName) : folderName_(std::move(folderName)) {}

    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        // The process id keeps test programs that run side by side out of each other's folders.
        // The removal below clears what an earlier process with the same id may have left.
        dir_ = std::filesystem::temp_directory_path() / ("karvolin-" + folderName_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine_ = std::make_unique<Engine>(EngineConfig{true, 3});
        systems_ = std::make_unique<GameSystems>(*engine_, nullptr);
        std::string error;
        ASSERT_TRUE(StartupLoad::OpenDataFolder(dir_.string(), &error)) << error;
        ASSERT_TRUE(GameSettings::SetServicesAddress("http://127.0.0.1:9", &error)) << error;
        ASSERT_TRUE(GameSettings::SetRelay("127.0.0.1:9", &error)) << error;
        Modules::ResetToDefaults();
        LocalNotifications::Configure(dir_, {});
        SceneManager::Clear();
        RegisterGameScenes();
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
        bot_ = std::make_unique<Autopilot>();
        engine_->AddSystem(bot_.get());
    }

    void TearDown() override {
        // A failed ASSERT in SetUp returns early and TearDown still runs, so bot_ may be null
        // here. The engine was handed a raw pointer, so the bot is taken out before it is freed.
        if (bot_) engine_->RemoveSystem(bot_.get());
        if (engine_) engine_->DestroyAll();
        SceneManager::Clear();
        // systems_ was built on a reference to the engine and therefore has to go first.
        systems_.reset();
        engine_.reset();
        bot_.reset();
        Modules::ResetToDefaults();
        std::filesystem::remove_all(dir_);
    }

    std::string folderName_;
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
    std::unique_ptr<Autopilot> bot_;
};

}  // namespace kv::test
