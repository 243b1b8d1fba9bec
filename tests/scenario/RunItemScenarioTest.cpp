/*
 * Plays a script that starts a run and taps the run-start item button once, then compares the dump
 * written before the tap with the one from the end. The same test runs for the score booster and
 * for the head start.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/ScenarioGame.h"

namespace kv {
namespace {

// Into a live run from the menu, then one tap on the run-start item button.
constexpr const char* kTapItemOnce =
    "wait 0.5\n"
    "tap ButtonPlay\n"
    "wait 4\n"
    "tap ButtonTapToPlay\n"
    "wait 3\n"
    "dump before.json\n"
    "tap PanelShowBuyItems(Clone)\n"
    "wait 0.5\n";

// Just one of the two stocks is above zero in a case, which decides the item on offer and the
// effect checked. spentField is that stock's key in the dump, and name also ends the test's name,
// so it must stay alphanumeric.
struct ItemCase {
    const char* name;
    int headStarts;
    int scoreBoosters;
    const char* spentField;
};

class RunItemScenario : public ::testing::TestWithParam<ItemCase> {};

// The button is a clone of a template that was awake already: one tap spends one item.
TEST_P(RunItemScenario, OneTapOnTheItemButtonSpendsOneItem) {
    const ItemCase& c = GetParam();
    test::ScenarioGame game(std::string("item-") + c.name);
    game.Seed({{"SaveGameGuide", "NO"},
               {"SaveHeadStart", std::to_string(c.headStarts)},
               {"SaveScoreBooster", std::to_string(c.scoreBoosters)}});
    ASSERT_TRUE(game.Play(kTapItemOnce)) << game.Errors();
    const nlohmann::json before = game.Read("before.json");
    const nlohmann::json after = game.Dump();
    ASSERT_TRUE(before.is_object() && after.is_object()) << game.Errors();
    EXPECT_EQ(before["modules"]["statusGame"], 2) << "live run before the tap";
    EXPECT_EQ(before["modules"][c.spentField], 3);
    // Starting from 3 leaves room to see a tap handled twice, which would give 1.
    EXPECT_EQ(after["modules"][c.spentField], 2) << "one tap, one item";
    if (c.scoreBoosters > 0)
        EXPECT_EQ(after["modules"]["xPointPlayer"].get<int>(), before["modules"]["xPointPlayer"].get<int>() + 1);
    else
        EXPECT_EQ(after["modules"]["useCable"], true) << "one hoverbike ride";
}

INSTANTIATE_TEST_SUITE_P(Items, RunItemScenario,
                         ::testing::Values(ItemCase{"scoreBooster", 0, 3, "totalScoreBooster"},
                                           ItemCase{"headStart", 3, 0, "totalHeadStart"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
