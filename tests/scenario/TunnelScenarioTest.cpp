#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

constexpr int kTunnelScene = 1;  // the second scene of the track: a long tunnel, then the suburb
constexpr float kTunnelRoof = 9.0f;

// A run resumed inside the tunnel, then a tap on the head-start button.
constexpr const char* kHeadStartInTheTunnel =
    "wait 0.5\n"
    "tap ButtonPlay\n"
    "wait 4\n"
    "tap ButtonTapToPlay\n"
    "wait 3\n"
    "dump inside.json\n"
    "tap PanelShowBuyItems(Clone)\n"
    "wait 1.5\n";

// The ceiling check meets the tunnel's roof: the hoverbike is not allowed under it, so a head start
// waits and the hero never rises through the roof.
TEST(TunnelScenario, UnderTheTunnelRoofTheHoverbikeStaysForbidden) {
    test::ScenarioGame game("tunnel");
    game.Seed({{"SaveGameGuide", "NO"},
               {"SaveHeadStart", "3"},
               {"SaveIndexTypeTerrain", std::to_string(kTunnelScene)},
               {"SaveIndexRunTerrain", "2"}});
    ASSERT_TRUE(game.Play(kHeadStartInTheTunnel)) << game.Errors();
    const nlohmann::json inside = game.Read("inside.json");
    const nlohmann::json end = game.Dump();
    ASSERT_TRUE(inside.is_object() && end.is_object()) << game.Errors();
    ASSERT_EQ(inside["modules"]["statusGame"], 2) << "a live run";
    EXPECT_EQ(inside["modules"]["allowUseHoverbike"], false);
    EXPECT_EQ(end["modules"]["statusGame"], 2);
    EXPECT_EQ(end["modules"]["useCable"], false);
    EXPECT_EQ(end["modules"]["totalHeadStart"], 3) << "nothing spent";
    EXPECT_LT(end["hero"]["position"][1].get<float>(), kTunnelRoof);
}

}  // namespace
}  // namespace kv
