#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

constexpr int kCity = 0, kStation = 2;

// Into a run and straight on: unsteered, the hero meets the first barrier within a few seconds.
constexpr const char* kRunIntoABarrier =
    "wait 1\n"
    "tap ButtonPlay\n"
    "wait 4.5\n"
    "tap ButtonTapToPlay\n"
    "wait 8\n";

constexpr const char* kMenuOnly =
    "wait 1\n"
    "tap ButtonPlay\n"
    "wait 4.5\n";

// A crash flashes once, in the light of the scene it happened in; the next start, in another
// scene, wears that scene's light and has flashed nothing.
TEST(WorldLookScenario, CrashFlashesOnceAndEachTrackSceneWearsItsOwnLight) {
    test::ScenarioGame game("look");
    game.Seed({{"SaveGameGuide", "NO"}});
    ASSERT_TRUE(game.Play(kRunIntoABarrier, "--track-scene " + std::to_string(kStation))) << game.Errors();
    const nlohmann::json crash = game.Dump();
    ASSERT_TRUE(crash.is_object()) << game.Errors();
    ASSERT_EQ(crash["modules"]["statusGame"], 5) << "the run ended in a crash";
    EXPECT_EQ(crash["look"]["crashFlashes"], 1);
    EXPECT_EQ(crash["look"]["palette"], kStation);

    ASSERT_TRUE(game.Play(kMenuOnly, "--track-scene " + std::to_string(kCity))) << game.Errors();
    const nlohmann::json menu = game.Dump();
    ASSERT_TRUE(menu.is_object()) << game.Errors();
    EXPECT_EQ(menu["look"]["crashFlashes"], 0) << "no crash, no flash";
    EXPECT_EQ(menu["look"]["palette"], kCity);
    EXPECT_NE(menu["look"]["skyHorizon"], crash["look"]["skyHorizon"]) << "the city's sky is not the station's";
}

}  // namespace
}  // namespace kv
