/*
 * Drives the shop and the run-start item buttons in the real main game scene, pressing buttons as
 * a player would and restarting the game to see what was saved. Most tests set stock and coins in
 * the shared state, save them, open the shop and then compare labels, live totals and saved
 * values. The central rule is that coins spent always match what was bought, both in memory and in
 * each saved state. The last fixture puts a fake daily limit behind the shop's play button.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include "meta/ButtonBuyItem.h"
#include "meta/ButtonUpgradesItem.h"
#include "meta/UpgradesController.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/render/Camera.h"
#include "run/ButtonItemBuy.h"
#include "meta/PageShopItems.h"
#include "run/PageMainGame.h"
#include "run/TournamentGate.h"
#include "state/SaveLoadData.h"
#include "tests/scenario/MainGameFixture.h"

namespace kv {
namespace {

// A player opens the shop from the menu and buys; what is bought is still there after a restart.
class ShopScenarioTest : public test::MainGameFixture {
protected:
    // Also notes the prices on the labels of items 2 to 5 for the tests' sums. An item whose
    // button is not clickable is passed over, and asking ModulesPrice for it later throws.
    void OpenShop() {
        ASSERT_TRUE(Tap("ButtonShop"));
        ASSERT_TRUE(Modules::containShopItem->activeInHierarchy());
        for (int code = 2; code <= 5; ++code)
            if (ButtonBuyItem* buyer = Buyer(code)) prices_[code] = std::stoi(buyer->textCost->text);
    }
    // The price its label shows, as the shop opened on its single-use items.
    int ModulesPrice(int code) const { return prices_.at(code); }
    std::map<int, int> prices_;
    // Gives null when the button cannot be clicked at the moment, for example while the other tab
    // is open. The tests use the result unchecked, so the right tab has to be showing.
    static ButtonBuyItem* Buyer(int code) {
        Button* b = Button::FindClickable("BuyItem" + std::to_string(code));
        return b ? b->gameObject()->GetComponent<ButtonBuyItem>() : nullptr;
    }
    static ButtonUpgradesItem* Upgrader(int code) {
        Button* b = Button::FindClickable("Upgrade" + std::to_string(code));
        return b ? b->gameObject()->GetComponent<ButtonUpgradesItem>() : nullptr;
    }
    // The saved value as the next start reads it (the plain value with its twin).
    static int Saved(const std::string& key) {
        // A missing value becomes -1, which keeps "never saved" apart from a saved zero.
        const std::string text = SaveLoadData::LoadData(key, true);
        return text.empty() ? -1 : Modules::IntParseFast(text);
    }
    // Sets the live total and the save together, so a restart finds the same number of coins.
    void SaveCoins(int coins) {
        Modules::totalCoin = coins;
        Modules::SaveCoin();
    }
};

TEST_F(ShopScenarioTest, UpgradePricesDoubleToTheCapAndTheLastLevelIsRefused) {
    struct Case { int level; const char* price; };
    // The price is 500 doubled once per level, up to the cap: level 8 gives 500 x 256 = 128000 and
    // level 9 gives 500 x 512 = 256000. Level 10 would be 512000 and is held at 256000. The
    // position of each case is also the upgrade code whose row is checked against it below.
    const Case cases[] = {{0, "500"}, {8, "128000"}, {9, "256000"}, {10, "256000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::to_string(UpgradesController::Price(c.level, 256000.0f)), c.price) << c.level;
    }
    StartGame();
    // Jetpack at level 0, sneakers 8, magnet 9, multiplier 10.
    Modules::levelUpgradePower = 8;
    Modules::levelUpgradeMagnet = 9;
    Modules::levelUpgradeXPoint = 10;
    Modules::SaveLevelPower();
    Modules::SaveLevelMagnet();
    Modules::SaveLevelXPoint();
    // Exactly what the two successful upgrades below cost together: 500 for code 0 and 256000 for
    // code 2. The coins must therefore end at zero.
    SaveCoins(256000 + 500);
    OpenShop();
    ASSERT_TRUE(Tap("TabUpgrades"));
    RunSeconds(0.1f);
    for (int code = 0; code < 4; ++code) {
        auto* row = Upgrader(code)->gameObject()->GetComponentInParent<UpgradesController>();
        row->LoadDataNow();  // the levels changed after the rows were made
        EXPECT_EQ(Upgrader(code)->textCost->text, cases[code].price) << code;
    }
    // Level 8 out of 10 fills the bar to 0.8.
    EXPECT_FLOAT_EQ(Upgrader(1)->gameObject()->GetComponentInParent<UpgradesController>()->progressBox->fillAmount, 0.8f);

    // At the top level: with enough coins the level is refused, with too few the coins are.
    ASSERT_TRUE(Tap("Upgrade3"));
    EXPECT_EQ(Upgrader(3)->textNote->text, English(AllLanguages::shopMaxLevel));
    EXPECT_TRUE(Upgrader(3)->textNote->gameObject()->activeSelf());
    // The message takes the place of the progress bar while it shows, and the bar returns once the
    // message has gone.
    EXPECT_FALSE(Upgrader(3)->progressBox->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 256500);
    RunSeconds(1.1f);
    EXPECT_FALSE(Upgrader(3)->textNote->gameObject()->activeSelf()) << "the message goes after 1 s";
    EXPECT_TRUE(Upgrader(3)->progressBox->activeSelf());

    ASSERT_TRUE(Tap("Upgrade0"));  // 500: level 1, 256000 left
    EXPECT_EQ(Upgrader(0)->textCost->text, "1000");
    ASSERT_TRUE(Tap("Upgrade2"));  // 256000 from level 9: level 10, nothing left
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Upgrader(2)->textCost->text, "256000");
    // The same row at the same top level, but now without coins: the answer changes from the level
    // message to the coin message, so the price is checked before the cap.
    ASSERT_TRUE(Tap("Upgrade3"));
    EXPECT_EQ(Upgrader(3)->textNote->text, English(AllLanguages::shopNotEnough));

    RestartGame();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 10);
}

TEST_F(ShopScenarioTest, AFullStockIsReportedAfterThePriceAndChargesNothing) {
    StartGame();
    // Seven is a full stock of this item, as the refusal further down shows.
    Modules::totalScoreBooster = 7;
    Modules::SaveScoreBooster();
    SaveCoins(1000);
    OpenShop();
    const int price = ModulesPrice(5);
    ASSERT_GT(price, 1000) << "the booster costs more than the coins, for the first case";

    ASSERT_TRUE(Tap("BuyItem5"));
    EXPECT_EQ(Buyer(5)->textNote->text, English(AllLanguages::shopNotEnough)) << "price first, even at the cap";
    EXPECT_EQ(Buyer(5)->textNote->color, Buyer(5)->colorNotCoin);
    SaveCoins(price + 10);
    // After 0.3 s the first message is still up, so the second tap has to replace it. The wait of
    // 1.1 s that follows outlasts the new message and brings back the stock line in its original
    // colour.
    RunSeconds(0.3f);
    ASSERT_TRUE(Tap("BuyItem5"));
    EXPECT_EQ(Buyer(5)->textNote->text, English(AllLanguages::shopMaxNumber));
    EXPECT_EQ(Modules::totalCoin, price + 10);
    RunSeconds(1.1f);
    EXPECT_EQ(Buyer(5)->textNote->text, English(AllLanguages::shopTotal) + " 7");
    EXPECT_EQ(Buyer(5)->textNote->color, Buyer(5)->originColorNote);

    RestartGame();
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_EQ(Modules::totalCoin, price + 10);
}

// Every file state a purchase leaves on disk has the coins and what they bought agree, so a
// kill at any moment keeps both or neither.
TEST_F(ShopScenarioTest, EveryStateOnDiskHasThePriceAndWhatItBoughtTogether) {
    StartGame();
    SaveCoins(20000);
    OpenShop();
    const int board = ModulesPrice(2), start = ModulesPrice(4);
    const int boards0 = Modules::totalSkis, starts0 = Modules::totalHeadStart;
    std::vector<std::string> broken;
    int writes = 0;
    // Runs after each write of the store and reads the saved values, not the live totals, so it
    // sees what a restart at that moment would find.
    PreferenceStore::Shared().afterWrite = [&](const std::filesystem::path&) {
        ++writes;
        const int coins = Saved("SaveCoin"), boards = Saved("SaveSkis"), starts = Saved("SaveHeadStart");
        // The level may never have been saved, which reads as -1; no upgrades have been paid for
        // in that case.
        const int jetpack = std::max(0, Saved("SaveLevelRocket"));
        int upgrades = 0;
        // Adds the price of every level up to the saved one: a level of 3 means 500 + 1000 + 2000
        // = 3500 spent.
        for (int l = 0; l < jetpack; ++l) upgrades += UpgradesController::Price(l, 256000.0f);
        const int spent = (boards - boards0) * board + (starts - starts0) * start + upgrades;
        // Saved coins plus the worth of saved purchases must equal the starting 20000. A write
        // that took the coins but not yet the board would fall short by one board's price, and the
        // opposite order would exceed it.
        if (coins + spent != 20000)
            broken.push_back("coins " + std::to_string(coins) + " boards " + std::to_string(boards) + " starts " +
                             std::to_string(starts) + " jetpack " + std::to_string(jetpack));
    };
    // Both stocks need a saved value first, since a missing one reads as -1 and would upset the
    // sum. These two writes already trigger the check, so what it recorded is cleared before the
    // purchases start.
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    broken.clear();
    writes = 0;
    // Four items and three upgrades make the seven writes expected below; changing tabs must not
    // write anything.
    for (const char* name : {"BuyItem2", "BuyItem4", "BuyItem2", "BuyItem4"}) ASSERT_TRUE(Tap(name));
    ASSERT_TRUE(Tap("TabUpgrades"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Upgrade0"));
    // The check refers to local variables of this test, so it is removed before the restart and
    // before they go out of scope.
    PreferenceStore::Shared().afterWrite = nullptr;
    EXPECT_EQ(writes, 7) << "one write per purchase";
    EXPECT_EQ(broken, std::vector<std::string>{});

    RestartGame();
    EXPECT_EQ(Modules::totalSkis, boards0 + 2);
    EXPECT_EQ(Modules::totalHeadStart, starts0 + 2);
    EXPECT_EQ(Modules::levelUpgradeRocket, 3);
    EXPECT_EQ(Modules::totalCoin, 20000 - 2 * board - 2 * start - 500 - 1000 - 2000);
}

// However fast and in whatever order the buttons are pressed, coins never go below zero and no
// stock passes its cap; what is saved is what was paid for.
TEST_F(ShopScenarioTest, RapidTapsInAnyOrderNeverOverspendOrOverfill) {
    StartGame();
    const int start = 60000;
    SaveCoins(start);
    // Two below the limit of 10, so the random taps soon fill this stock and then keep hitting a
    // full one.
    Modules::totalHeadStart = 8;
    Modules::SaveHeadStart();
    OpenShop();
    const int boards0 = Modules::totalSkis, boosters0 = Modules::totalScoreBooster;
    const char* buttons[] = {"BuyItem2", "BuyItem4", "BuyItem5", "Upgrade0", "Upgrade1", "Upgrade2",
                             "Upgrade3", "Upgrade4", "Upgrade5"};
    // The fixed seed gives the same order of taps on every run, so a failure can be repeated.
    std::mt19937 order(11);
    for (int tap = 0; tap < 400; ++tap) {
        const std::string name = buttons[order() % std::size(buttons)];
        // True only when the name begins with "Upgrade". The matching tab is opened first because
        // an item's button can be clicked only while its own tab shows.
        const bool upgrade = name.rfind("Upgrade", 0) == 0;
        ASSERT_TRUE(Tap(upgrade ? "TabUpgrades" : "TabBuyItem"));
        // Tap reports that the button was pressed, not that something was bought; refused
        // purchases are part of the test.
        ASSERT_TRUE(Tap(name));
        ASSERT_GE(Modules::totalCoin, 0) << "after " << name;
        ASSERT_LE(Modules::totalHeadStart, Modules::maxHeadstart);
        ASSERT_LE(Modules::totalScoreBooster, Modules::maxScorebooster);
        // Level returns a pointer to the live level, so this checks the current value of all six
        // upgrades after each tap.
        for (int code = 0; code < 6; ++code) ASSERT_LE(*UpgradesController::Level(code), Modules::maxLevelItem);
    }
    EXPECT_EQ(Modules::totalHeadStart, 10);
    EXPECT_LT(Modules::totalCoin, 500) << "with this many taps the coins run out";

    const int coins = Modules::totalCoin, boards = Modules::totalSkis, boosters = Modules::totalScoreBooster;
    int levels[6];
    // Boards and boosters are counted from their stock at the start. Head starts went from 8 to
    // 10, so exactly two were paid for.
    int spent = (boards - boards0) * ModulesPrice(2) + 2 * ModulesPrice(4) + (boosters - boosters0) * ModulesPrice(5);
    for (int code = 0; code < 6; ++code) {
        levels[code] = *UpgradesController::Level(code);
        // Levels start at zero in a fresh game, so the prices of all levels below the current one
        // are what was paid.
        for (int l = 0; l < levels[code]; ++l) spent += UpgradesController::Price(l, 256000.0f);
    }
    // No coin may be lost or made: what is left and what was spent add up to the 60000 at the
    // start.
    EXPECT_EQ(coins + spent, start);
    RestartGame();
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::totalScoreBooster, boosters);
    for (int code = 0; code < 6; ++code) EXPECT_EQ(*UpgradesController::Level(code), levels[code]);
}

TEST_F(ShopScenarioTest, HomeAndTheBackKeyReturnToTheMenuAndPlayStartsARun) {
    StartGame();
    OpenShop();
    ASSERT_TRUE(Tap("ButtonGoHome"));
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());

    OpenShop();
    // The key goes down, is held for one frame and is let go, so the page that returns could see
    // the same press; the settings check below depends on that.
    Input::InjectKey(KeyCode::Escape, true);
    RunSeconds(kFrame);
    Input::InjectKey(KeyCode::Escape, false);
    RunSeconds(0.1f);
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    auto* main = Camera::main()->gameObject()->GetComponent<PageMainGame>();
    EXPECT_FALSE(main->mesSetting->activeSelf()) << "the key that closed the shop does not open the settings too";

    OpenShop();
    ASSERT_TRUE(Tap("TabUpgrades"));
    // Play is pressed from the upgrades tab this time, which shows that the button works with the
    // item panel hidden.
    EXPECT_FALSE(Modules::containShopItem->transform()->FindDeep("PanelBuyItem")->gameObject()->activeSelf());
    ASSERT_TRUE(Tap("ButtonPlay"));
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    RunSeconds(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::start) << "the run starts without another tap";
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The run-start buttons spend what the shop sold: made from the real template in the real scene.
class ItemButtonScenarioTest : public test::MainGameFixture {
protected:
    // A run is live with the bought stock shown as buttons.
    PageMainGame* GoLive() {
        // Looks for the page above the main game container first and falls back to the main camera
        // when it is not there.
        auto* page = Modules::containMainGame->GetComponentInParent<PageMainGame>();
        page = page ? page : Camera::main()->gameObject()->GetComponent<PageMainGame>();
        // Jumps straight into the playing state instead of starting from the menu. The stock has
        // to be set before this point, because the item buttons are made from it a few lines down.
        Modules::statusGame = StatusGame::play;
        page->containUIMenu->SetActive(false);
        page->containUIPlay->SetActive(true);
        page->CreateButtonItemBuys();
        Modules::SetAllowHoverbike(true);
        RunSeconds(0.4f);
        return page;
    }
    // Finds the button by the item code it carries, since the buttons are made at run time. Gives
    // null when no button was made for that code.
    static GameObject* ItemButton(const std::string& code) {
        for (Transform* child : Modules::containButtonBuy->transform()->children())
            if (auto* item = child->gameObject()->GetComponent<ButtonItemBuy>(); item && item->codeItem == code)
                return child->gameObject();
        return nullptr;
    }
    // Clicks the component directly, without looking it up by name among the clickable buttons.
    static void Press(GameObject* button) { EXPECT_TRUE(button->GetComponent<Button>()->Click()); }
};

TEST_F(ItemButtonScenarioTest, UsingTheLastHeadStartClosesItsButton) {
    StartGame();
    // Turns the tutorial off, since while it runs the head start answers only at one step.
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::totalHeadStart = 2;
    Modules::SaveHeadStart();
    GoLive();
    GameObject* button = ItemButton("headStart");
    ASSERT_TRUE(button);
    Modules::SetAllowHoverbike(true);
    Press(button);
    EXPECT_EQ(Modules::totalHeadStart, 1);
    // Half a second leaves time for a button that is closing to disappear, so one still active
    // here really stays.
    RunSeconds(0.5f);
    EXPECT_TRUE(button->activeSelf()) << "one left: the button stays";
    Modules::SetAllowHoverbike(true);
    Press(button);
    EXPECT_EQ(Modules::totalHeadStart, 0);
    RunSeconds(0.5f);
    EXPECT_FALSE(button->activeSelf()) << "the last one closes it";

    RestartGame();
    EXPECT_EQ(Modules::totalHeadStart, 0);
}

TEST_F(ItemButtonScenarioTest, DuringTheTutorialTheHeadStartWorksOnlyAtItsStepAndEndsTheTutorial) {
    StartGame();
    ASSERT_EQ(Modules::gameGuide, "YES") << "a first start runs the tutorial";
    Modules::totalHeadStart = 3;
    Modules::SaveHeadStart();
    GoLive();
    GameObject* button = ItemButton("headStart");
    ASSERT_TRUE(button);
    // Step 4 is the last one before the head start is allowed, so the limit is tested right at its
    // edge.
    for (int step : {0, 3, 4}) {
        Modules::stepGuide = step;
        // Set again before each press so that a refusal comes from the tutorial step and not from
        // this switch.
        Modules::SetAllowHoverbike(true);
        Press(button);
        EXPECT_EQ(Modules::totalHeadStart, 3) << "step " << step;
        EXPECT_EQ(Modules::gameGuide, "YES");
    }
    // At step 5 the same press spends one head start and switches the tutorial off; the restart
    // below shows that both were saved.
    Modules::stepGuide = 5;
    Modules::SetAllowHoverbike(true);
    Press(button);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::gameGuide, "NO");

    RestartGame();
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::gameGuide, "NO");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The tournament's daily limit as the tournament scene would hand it over.
class FakeTournament final : public Component, public TournamentGate {
    KV_COMPONENT(FakeTournament)
public:
    // Can be changed while the shop is open, because the shop asks the gate when play is pressed.
    bool reached = false;
    int counted = 0;
    bool IsReachedMaxGamesToday() override { return reached; }
    // Only counts the calls, so a test can tell whether a game was charged to the day and how
    // often.
    void ReduceGamesPerDat() override { ++counted; }
};

class TournamentShopTest : public test::MainGameFixture {
protected:
    // Puts a fake gate on a new object and hands that object to the shop page. The returned
    // pointer belongs to the object; tests use it to set the limit and read the count. The shop
    // has to be open or at least built already.
    FakeTournament* UseTournament(bool tournament) {
        auto* shop = Modules::containShopItem->transform()->Find("MainCamera")->gameObject()->GetComponent<PageShopItems>();
        GameObject* holder = GameObject::Create("TournamentStart");
        auto* gate = holder->AddComponent<FakeTournament>();
        shop->_isTournament = tournament;
        shop->tournamentStart = holder;
        return gate;
    }
};

TEST_F(TournamentShopTest, PlayCountsATournamentGameAndStopsAtTheDailyLimit) {
    StartGame();
    ASSERT_TRUE(Tap("ButtonShop"));
    FakeTournament* gate = UseTournament(true);
    gate->reached = true;
    ASSERT_TRUE(Tap("ButtonPlay"));
    EXPECT_TRUE(Modules::containShopItem->activeSelf()) << "the shop stays";
    EXPECT_TRUE(Logged("Reached Max Games Today"));
    // A refused start must not use up a game, and the automatic start of a run must stay off as
    // well.
    EXPECT_EQ(gate->counted, 0);
    EXPECT_FALSE(Modules::autoTapPlay);

    // The same shop and gate continue with the limit lifted, so this also shows that a refusal
    // leaves the play button working.
    gate->reached = false;
    ASSERT_TRUE(Tap("ButtonPlay"));
    EXPECT_EQ(gate->counted, 1);
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
}

TEST_F(TournamentShopTest, OutsideATournamentTheGateIsNeverAsked) {
    StartGame();
    ASSERT_TRUE(Tap("ButtonShop"));
    FakeTournament* gate = UseTournament(false);
    // This would block play in a tournament, so the shop closing below shows that the limit was
    // passed over.
    gate->reached = true;
    ASSERT_TRUE(Tap("ButtonPlay"));
    EXPECT_EQ(gate->counted, 0);
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    EXPECT_FALSE(Logged("Reached Max Games Today"));
}

}  // namespace
}  // namespace kv
