// The run's interface made every frame as the painter would ask for it (the draw list, which
// makes labels whose text changed), with the whole game headless in this process and the bot
// playing: once warm, the score counter is made again on most frames and allocates nothing.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/karvolin/Autopilot.h"
#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/support/MallocCounter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class SteadyHud : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        dir_ = fs::temp_directory_path() / ("karvolin-steady-hud-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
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
        if (bot_) engine_->RemoveSystem(bot_.get());
        if (engine_) engine_->DestroyAll();
        SceneManager::Clear();
        systems_.reset();
        engine_.reset();
        bot_.reset();
        Modules::ResetToDefaults();
        fs::remove_all(dir_);
    }
    // A frame of the game and of its interface; the allocations of the interface's part.
    uint64_t Frame() {
        engine_->Frame(kFrame);
        test::MallocCounter::Start();
        Canvas::BuildDrawList(list_);
        return test::MallocCounter::Stop();
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
    std::unique_ptr<Autopilot> bot_;
    DrawList list_;
};

TEST_F(SteadyHud, TheScoreCounterOfARunIsMadeAgainWithoutAllocating) {
    for (int i = 0; i < 35 * 60 && Modules::statusGame != StatusGame::play; ++i) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::play) << "the bot's run never started";
    for (int i = 0; i < 10 * 60; ++i) Frame();  // the tutorial's lines and the first coins
    ASSERT_TRUE(Modules::textScorePlay);
    Text* score = Modules::textScorePlay.get();
    const int made = score->rasterCount(), composed = score->glyphPathCount();
    int played = 0, allocating = 0;
    uint64_t total = 0;
    for (; played < 1200 && Modules::statusGame == StatusGame::play; ++played) {
        const uint64_t n = Frame();
        total += n;
        allocating += n > 0;
    }
    const int remade = score->rasterCount() - made;
    std::printf("%d frames of play: the score made again on %d, %llu interface allocations in %d frames\n", played, remade,
                static_cast<unsigned long long>(total), allocating);
    ASSERT_GT(played, 600) << "the run ended early";
    EXPECT_GT(remade, played / 3) << "the score should change on many frames";
    EXPECT_EQ(score->glyphPathCount() - composed, remade) << "every value composed from glyphs";
    // A frame may still make a label of the full path (a new line of the tutorial, a dialog).
    if (test::MallocCounter::Available()) {
        EXPECT_LE(allocating, 3) << total << " allocations";
    }
}

}  // namespace
}  // namespace kv
