#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
#include "platform/core/Time.h"
#include "platform/notify/LocalNotifications.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/frames/AllocationCounter.h"
#include "tests/support/BotGame.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// The whole game headless in this process, as `karvolin --headless --bot` plays it, with its
// services at a port where nothing listens.
class SteadyRun : public BotGame {
protected:
    SteadyRun() : BotGame("steady") {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
    }

};

// Once a run has warmed up (its pools filled, every list grown to its size), a frame of play
// allocates nothing: coins taken and put back, segments recycled, pickups re-armed, the bot's
// ray casts and overlaps, the page's checks. A power-up picked up still instantiates its panel and
// its worn model (the game's own items code), so the few frames with a pickup may allocate; every
// other frame must not. Only frames of uninterrupted play are counted: a crash opens dialogs and
// saves, which are not frames of a run.
TEST_F(SteadyRun, FramesOfARunAllocateNothingAfterWarmUp) {
    Frames(30 * 60);  // the menu, the loading bar, the tutorial, into the run
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Frames(5 * 60);  // the run's first seconds still fill pools
    constexpr int kMeasured = 40 * 60;
    constexpr int kPickupFrames = 12;  // frames with a power-up taken or dropped that may allocate
    int played = 0, allocating = 0;
    uint64_t total = 0, worst = 0;
    std::string stacks;
    for (int i = 0; i < kMeasured; ++i) {
        AllocationCounter::Start();
        engine_->Frame(kFrame);
        const uint64_t n = AllocationCounter::Stop();
        if (Modules::statusGame != StatusGame::play) break;
        ++played;
        total += n;
        worst = std::max(worst, n);
        if (n == 0) continue;
        if (++allocating <= kPickupFrames + 1) stacks += AllocationCounter::FirstStacks();
    }
    ASSERT_GT(played, kMeasured / 2) << "the bot's run ended too early to measure";
    std::printf("%d frames of play: %llu allocations in %d frames, at most %llu in one\n", played,
                static_cast<unsigned long long>(total), allocating, static_cast<unsigned long long>(worst));
    EXPECT_LE(allocating, kPickupFrames) << "frames that allocate, out of " << played << "; their first allocations:\n"
                                         << stacks;
}

}  // namespace
}  // namespace kv::test
