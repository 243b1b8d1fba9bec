#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

// Coins taken in a run sound: the pooled pick-up burst carries the coin sound and plays it.
TEST(PickupEffectScenario, TakenCoinsPlayTheCoinSound) {
    test::ScenarioGame game("pickup");
    ASSERT_TRUE(game.PlayBot(25 * 60)) << game.Errors();
    const nlohmann::json dump = game.Dump();
    ASSERT_TRUE(dump.is_object()) << game.Errors();
    ASSERT_GT(dump["modules"]["coinPlayer"].get<int>(), 0) << "the autopilot took coins";
    const nlohmann::json& players = dump["audio"]["players"];
    EXPECT_NE(std::find(players.begin(), players.end(), "EatCoin"), players.end()) << players;
}

}  // namespace
}  // namespace kv
