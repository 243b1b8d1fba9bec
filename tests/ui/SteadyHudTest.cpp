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
#include "tests/support/BotGame.h"
#include "tests/support/MallocCounter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class SteadyHud : public test::BotGame {
protected:
    SteadyHud() : BotGame("steady-hud") {}

    // A frame of the game and of its interface; the allocations of the interface's part.
    uint64_t Frame() {
        engine_->Frame(kFrame);
        test::MallocCounter::Start();
        Canvas::BuildDrawList(list_);
        return test::MallocCounter::Stop();
    }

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
