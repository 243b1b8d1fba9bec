#include "run/TrackTuning.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

using TrackTuning::kLaneWidth;
using TrackTuning::kLeaveTrackX;

// The lane one past an edge is where a swipe out of an edge lane ends: still on the track.
static_assert(TrackTuning::kRightLane * kLaneWidth < kLeaveTrackX);
static_assert((TrackTuning::kRightLane + 1) * kLaneWidth <= kLeaveTrackX);
static_assert(TrackTuning::kLeftLane == -TrackTuning::kRightLane);

using TrackTuningHero = HeroFixture;

// A pickup that takes the hero along puts it on the nearest lane of the shared width; items
// between lanes round to the whole unit first, so the middle lane reaches out to 1.5.
TEST_F(TrackTuningHero, AnItemsLaneIsAWholeLaneOfTheSharedWidth) {
    struct Case {
        float itemX;
        int lane;
    };
    for (const Case c : {Case{-2.0f * kLaneWidth, -1}, Case{-kLaneWidth, -1}, Case{-1.6f, -1}, Case{-1.4f, 0},
                         Case{0.0f, 0}, Case{1.4f, 0}, Case{1.6f, 1}, Case{kLaneWidth, 1}, Case{3.0f * kLaneWidth, 1}}) {
        hero->SetLaneFollowItem(c.itemX);
        EXPECT_EQ(hero->numberLaneOld, c.lane) << c.itemX;
        EXPECT_EQ(hero->numberLaneNew, c.lane) << c.itemX;
        EXPECT_FLOAT_EQ(X(), static_cast<float>(c.lane) * kLaneWidth) << c.itemX;
        EXPECT_FLOAT_EQ(hero->oldPointBefore.x, X()) << "the bounce-back point follows the jump to the lane";
    }
}

// Every lane the hero can stop in, and the one past each edge, is on the track when reached:
// the end-of-track check of that frame keeps the run going.
TEST_F(TrackTuningHero, EveryLaneReachedBySwipesIsOnTheTrack) {
    struct Case {
        bool left;
        int swipes;
    };
    for (const Case c : {Case{true, 1}, Case{true, 2}, Case{false, 1}, Case{false, 2}}) {
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Frames(2);
        for (int i = 0; i < c.swipes; ++i) {
            c.left ? hero->MoveLeft(false) : hero->MoveRight(false);
            RunUntil([&] { return hero->doneMoveLeftRight; });
        }
        const int lane = c.left ? -c.swipes : c.swipes;
        EXPECT_FLOAT_EQ(X(), static_cast<float>(lane) * kLaneWidth) << lane;
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << lane;
    }
}

}  // namespace
}  // namespace kv::test
