/*
 * Ends runs in the real main game scene and follows the score pages that take over, with a fake
 * score service giving fixed answers. EndRun sets the result directly and calls the game's own
 * game-over handling, which opens either the score page or the new-best page depending on the
 * score. Board answers arrive while frames run, so tests wait for the lists before they read rows
 * or count posts. The advert tests use the same scene to check what a watched advert pays and
 * saves.
 */
#include <gtest/gtest.h>

#include "content/scenes/GameAds.h"
#include "content/scenes/MainGameScene.h"
#include "online/PageHighScore.h"
#include "state/SaveLoadData.h"
#include "online/PageAchievement.h"
#include "online/RankingListView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "tests/support/FakeScoreServer.h"
#include "tests/online/OnlineFixture.h"

namespace kv {
namespace {

// A run ends in the real main game scene and the score pages take over, over a fake score service.
class ScoreScenarioTest : public test::OnlineFixture {
protected:
    // The links and the answers are in place before the scene is built, so a request made from its
    // first frame on already meets the fake service.
    void SetUp() override {
        OnlineFixture::SetUp();
        const std::string base = server_.Base();
        Modules::linkPost = base + "/PostScoreKV.php";
        Modules::linkGet = base + "/GetScoreKV.php";
        Modules::linkGetCountry = base + "/GetScoreCountryKV.php";
        Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerKV.php";
        server_.SetAnswer("/PostScoreKV.php", "Done");
        // Each line is one row, its fields split by semicolons. The world board gets two lines,
        // which is the row count the first test expects.
        server_.SetAnswer("/GetScoreKV.php", "Ann;Null;900\nYou;Null;700");
        server_.SetAnswer("/GetScoreCountryKV.php", "You;Null;700");
        server_.SetAnswer("/GetDataMultiplayerKV.php", "Di;Null;4");
        MainGameScene::Build(false);
        RunSeconds(0.2f);  // the menu state is built on the first frame
    }
    // No run is played: the outcome is written straight into the shared state. In this fixture a
    // score of 50 leads to the score page and 700 counts as a new best. The 25 coins are what the
    // double-coins offer pays again.
    void EndRun(float score) {
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = score;
        Modules::coinPlayer = 25;
        Modules::HandleGameOver();
    }
    static PageAchievement* ScorePage() {
        return Modules::containAchievement->transform()->Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
    }
    // Each panel pointer is null until its list has been made, so all three being set means that
    // all three answers were handled.
    bool ListsShown() const {
        PageAchievement* page = ScorePage();
        return page->panelTopWorld && page->panelTopCountry && page->panelTopMultiplayer;
    }

    test::FakeScoreServer server_;
};

TEST_F(ScoreScenarioTest, ARunEndsOnTheScorePageWithItsBoards) {
    EndRun(50.0f);
    EXPECT_TRUE(Modules::containAchievement->activeInHierarchy());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return ListsShown(); }));
    PageAchievement* page = ScorePage();
    EXPECT_EQ(RankingListView::Rows(*page->panelTopWorld).size(), 2u);
    EXPECT_TRUE(page->parentListWorld->activeInHierarchy());
    EXPECT_TRUE(page->offerOpen());
    EXPECT_EQ(page->textHighScore->text, "50");
    // Three boards are fetched, yet the record itself must be posted exactly once.
    EXPECT_EQ(server_.RequestsTo("/PostScoreKV.php").size(), 1u);

    ASSERT_TRUE(Button::FindClickable("ButtonGoHome"));
    Button::FindClickable("ButtonGoHome")->Click();
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(ScoreScenarioTest, ANewBestIsCelebratedThenATapShowsTheScorePage) {
    EndRun(700.0f);
    EXPECT_TRUE(Modules::containHighScore->activeInHierarchy());
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
    RunSeconds(0.5f);
    EXPECT_TRUE(server_.Requests().empty());  // the record is posted by the score page

    ASSERT_TRUE(Button::FindClickable("ButtonTapToContinue"));
    Button::FindClickable("ButtonTapToContinue")->Click();
    EXPECT_FALSE(Modules::containHighScore->activeSelf());
    EXPECT_TRUE(Modules::containAchievement->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return ListsShown(); }));
    const auto posts = server_.RequestsTo("/PostScoreKV.php");
    ASSERT_EQ(posts.size(), 1u);
    // The index fixes the order of the posted fields as well: the score has to be the fifth,
    // written without decimals.
    EXPECT_EQ(posts[0].fields[4], (std::pair<std::string, std::string>("score", "700")));
}

// The score and the new best count up to their value with a pulse of size, then rest on it.
TEST_F(ScoreScenarioTest, TheShownScoresCountUpWithAPulse) {
    struct Case {
        float score;
        const char* page;
    };
    for (const Case& c : {Case{50.0f, "score"}, Case{700.0f, "new best"}}) {
        EndRun(c.score);
        // The limit of 100 only separates the two cases: 50 opens the score page and 700 the
        // new-best page.
        GameObject* root = c.score > 100.0f ? Modules::containHighScore.get() : Modules::containAchievement.get();
        ASSERT_TRUE(root->activeInHierarchy()) << c.page;
        Text* label = root->transform()->FindDeep("TextHighScore")->gameObject()->GetComponent<Text>();
        // Read before any frame runs, so the pulse has not yet changed the size.
        const int restingSize = label->fontSize;
        const std::string shown = std::to_string(static_cast<int>(c.score));
        // Short enough to catch the count halfway; the further second below is long enough for it
        // to finish.
        RunSeconds(0.05f);
        EXPECT_NE(label->text, shown) << c.page << ": still counting";
        EXPECT_GT(label->fontSize, restingSize) << c.page << ": the pulse grows the number";
        RunSeconds(1.0f);
        EXPECT_EQ(label->text, shown) << c.page;
        EXPECT_EQ(label->fontSize, restingSize) << c.page;
        // Puts the main game back on screen so that the second case ends its run from the same
        // state as the first.
        root->SetActive(false);
        Modules::containMainGame->SetActive(true);
    }
}

// The score page's offer: a watched advert adds the run's coins once more, saved at once.
TEST_F(ScoreScenarioTest, DoubleCoinsByAWatchedAdvertIsPaidAndSaved) {
    GameAds::Place();
    Modules::totalCoin = 100;
    EndRun(50.0f);
    ASSERT_TRUE(Modules::containAchievement->activeInHierarchy());
    // Read after the run has ended, so whatever the ending itself added is already included and
    // the advert has to account for exactly 25 more.
    const int afterRun = Modules::totalCoin;
    ASSERT_TRUE(Button::FindClickable("ButtonDoubleCoin"));
    Button::FindClickable("ButtonDoubleCoin")->Click();
    EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
    RunSeconds(1.0f);
    ASSERT_TRUE(Button::FindClickable("ButtonCloseAd")) << "the advert is on screen";
    EXPECT_EQ(Modules::totalCoin, afterRun);
    // The close button is never pressed. About 5.6 s after the tap the advert has gone by itself,
    // and only then are the coins paid; at 1 s the total was still unchanged.
    RunSeconds(4.6f);
    EXPECT_FALSE(Button::FindClickable("ButtonCloseAd"));
    EXPECT_EQ(Modules::totalCoin, afterRun + 25);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(afterRun + 25));
    EXPECT_FALSE(Button::FindClickable("ButtonDoubleCoin")) << "one doubling per run";
}

// The not-enough-keys box after a crash: a watched advert pays two keys and the box shows them.
TEST_F(ScoreScenarioTest, TheBuyKeysBoxEarnsTwoKeysByAWatchedAdvert) {
    GameAds::Place();
    Modules::totalKey = 1;
    GameObject* box = Modules::mesNotEnoughKey.get();
    ASSERT_NE(box, nullptr);
    box->SetActive(true);
    ASSERT_TRUE(Button::FindClickable("ButtonViewAds"));
    Button::FindClickable("ButtonViewAds")->Click();
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");
    // Long enough for the advert to run out by itself. The one key owned plus two paid makes the
    // three expected in memory, in the save and on the box's label.
    RunSeconds(5.5f);
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "3");
    Text* owned = box->transform()->FindDeep("TextTotalKeySave")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(owned->text, "3");
    EXPECT_TRUE(box->activeSelf()) << "the player can now pay for the continue";
}

}  // namespace
}  // namespace kv
