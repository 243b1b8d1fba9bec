#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

// Into a live run from the menu, the tutorial done; the first stretch of the city is clear enough to
// change lanes two seconds in.
std::string IntoTheRun(const std::string& then) {
    return "wait 0.5\n"
           "tap ButtonPlay\n"
           "wait 4\n"
           "tap ButtonTapToPlay\n"
           "wait 2\n" +
           then;
}

float X(const nlohmann::json& dump) { return dump["hero"]["position"][0].get<float>(); }
float Y(const nlohmann::json& dump) { return dump["hero"]["position"][1].get<float>(); }

struct Side {
    const char* swipe;
    float edgeLane;
};

class TrackSidesScenario : public ::testing::TestWithParam<Side> {};

// Out of an edge lane the track's side wall is a side hit: the hero stumbles back into the lane. So
// early in the run the chaser is close, and the stumble lets it catch the hero: a crash with the
// Save Me offer, not a fall off the world.
TEST_P(TrackSidesScenario, ASwipeOutOfAnEdgeLaneHitsTheSideWallAndStaysOnTheTrack) {
    const Side& side = GetParam();
    test::ScenarioGame game(std::string("side-") + side.swipe);
    game.Seed({{"SaveGameGuide", "NO"}});
    const std::string swipe = std::string("swipe ") + side.swipe + "\n";
    ASSERT_TRUE(game.Play(IntoTheRun(swipe + "wait 0.6\ndump edge.json\n" + swipe + "wait 0.5\ndump hit.json\nwait 4\n")))
        << game.Errors();
    const nlohmann::json edge = game.Read("edge.json");
    const nlohmann::json hit = game.Read("hit.json");
    const nlohmann::json end = game.Dump();
    ASSERT_TRUE(edge.is_object() && hit.is_object() && end.is_object()) << game.Errors();
    ASSERT_EQ(edge["modules"]["statusGame"], 2) << "the first swipe reached the edge lane in play";
    EXPECT_NEAR(X(edge), side.edgeLane, 0.01f);

    EXPECT_NEAR(X(hit), side.edgeLane, 0.01f) << "bounced back into the edge lane";
    EXPECT_GT(Y(hit), -0.5f) << "on the track, not falling off it";
    EXPECT_EQ(hit["hero"]["statusHero"], "fallC") << "the stumble let the chaser catch up";
    EXPECT_EQ(hit["modules"]["distanceEnemy"], 0);

    EXPECT_GT(Y(end), -0.5f);
    const nlohmann::json& dialogs = end["ui"]["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "MesSaveMeBox"), dialogs.end()) << dialogs;
}

INSTANTIATE_TEST_SUITE_P(Edges, TrackSidesScenario,
                         ::testing::Values(Side{"left", -5.0f}, Side{"right", 5.0f}),
                         [](const auto& info) { return std::string(info.param.swipe); });

// On the hoverboard the side wall is ridden: the hero runs up it and comes back down into the edge
// lane, and the run goes on.
TEST(TrackSidesScenario, OnTheHoverboardTheSideWallIsRiddenAndTheRunGoesOn) {
    test::ScenarioGame game("side-board");
    game.Seed({{"SaveGameGuide", "NO"}});
    std::string script = IntoTheRun("double-tap\nwait 0.5\nswipe left\nwait 0.6\nswipe left\n");
    for (int k = 0; k < 6; ++k) script += "wait 0.05\ndump ride" + std::to_string(k) + ".json\n";
    ASSERT_TRUE(game.Play(script + "wait 1.5\n")) << game.Errors();
    bool rode = false;
    for (int k = 0; k < 6; ++k) {
        const nlohmann::json ride = game.Read("ride" + std::to_string(k) + ".json");
        ASSERT_TRUE(ride.is_object());
        rode = rode || ride["hero"]["mesAniRunNow"] == "wallLeftSkis";
        EXPECT_GE(X(ride), -8.0f) << "never through the wall";
    }
    EXPECT_TRUE(rode) << "the wall-ride clip played";
    const nlohmann::json end = game.Dump();
    EXPECT_EQ(end["modules"]["statusGame"], 2) << "still running";
    EXPECT_EQ(end["hero"]["numberLaneOld"], -1) << "back in the edge lane";
    EXPECT_NEAR(X(end), -5.0f, 0.2f);
    EXPECT_GT(Y(end), -0.5f);
}

}  // namespace
}  // namespace kv
