#include <gtest/gtest.h>

#include "content/scenes/MainGameScene.h"
#include "online/PageAchievement.h"
#include "online/RankingListView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "tests/online/FakeScoreServer.h"
#include "tests/online/OnlineFixture.h"

namespace kv {
namespace {

// A run ends in the real main game scene and the score pages take over, over a fake score service.
class ScoreScenarioTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        const std::string base = server_.Base();
        Modules::linkPost = base + "/PostScoreKV.php";
        Modules::linkGet = base + "/GetScoreKV.php";
        Modules::linkGetCountry = base + "/GetScoreCountryKV.php";
        Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerKV.php";
        server_.SetAnswer("/PostScoreKV.php", "Done");
        server_.SetAnswer("/GetScoreKV.php", "Ann;Null;900\nYou;Null;700");
        server_.SetAnswer("/GetScoreCountryKV.php", "You;Null;700");
        server_.SetAnswer("/GetDataMultiplayerKV.php", "Di;Null;4");
        MainGameScene::Build(false);
        RunSeconds(0.2f);  // the menu state is built on the first frame
    }
    void EndRun(float score) {
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = score;
        Modules::coinPlayer = 25;
        Modules::HandleGameOver();
    }
    static PageAchievement* ScorePage() {
        return Modules::containAchievement->transform()->Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
    }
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
    EXPECT_EQ(posts[0].fields[4], (std::pair<std::string, std::string>("score", "700")));
}

}  // namespace
}  // namespace kv
