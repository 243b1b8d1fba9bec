/*
 * Drives the ranking tab of the built game scene against a fake score server and checks what
 * follows from the answer to the results post. SetUp points both links at the fake, stores fixed
 * counts and presses the ranking button, which sets the post going. Each test then chooses the
 * answer to that post and runs frames until its effect shows. The global counts in Modules link
 * the two sides: the post carries them, and only a taken post clears them.
 */
#include <gtest/gtest.h>

#include "content/scenes/MainGameScene.h"
#include "online/MessageNetwork.h"
#include "online/RankingListView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "tests/support/FakeScoreServer.h"
#include "tests/online/OnlineFixture.h"

namespace kv::test {
namespace {

// The room browser's ranking tab in the real main game scene, over a fake score service: the
// online results are posted first, and only a taken post brings the multiplayer ranking.
class RaceRankingTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        Modules::linkPost = server_.Base() + "/PostScoreKV.php";
        Modules::linkGetDataMultiplayer = server_.Base() + "/GetDataMultiplayerKV.php";
        // One row per line with fields split by semicolons, so this answer has to give two rows,
        // the first named Di.
        server_.SetAnswer("/GetDataMultiplayerKV.php", "Di;Null;4\nYou;Null;2");
        MainGameScene::Build(false);
        RunSeconds(0.2f);
        // Set just before the button press, so these are the values the post must carry: win 2,
        // lose 1, fail 1.
        Modules::winNow = 2;
        Modules::loseNow = 1;
        Modules::failNow = 1;
        for (GameObject* root : Engine::Current().Roots())
            if (Transform* t = root->transform()->FindDeep("NetworkBox")) box_ = t->gameObject();
        ASSERT_NE(box_, nullptr);
        box_->SetActive(true);
        browser()->ButtonRanking();
    }
    MessageNetwork* browser() const { return box_->GetComponent<MessageNetwork>(); }
    // A missing field gives the same result as an empty one, so a comparison with "2" fails
    // plainly instead of reading past the end.
    static std::string Field(const FakeScoreServer::Received& r, const std::string& name) {
        for (const auto& [k, v] : r.fields)
            if (k == name) return v;
        return "";
    }

    FakeScoreServer server_;
    GameObject* box_ = nullptr;
};

TEST_F(RaceRankingTest, APostTakenBringsTheRankingAndClearsTheCounts) {
    server_.SetAnswer("/PostScoreKV.php", "Done");
    ASSERT_TRUE(RunUntil([&] { return browser()->contentFullB->activeInHierarchy(); }));
    const auto posts = server_.RequestsTo("/PostScoreKV.php");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Field(posts[0], "win"), "2");
    EXPECT_EQ(Field(posts[0], "lose"), "1");
    EXPECT_EQ(Field(posts[0], "fail"), "1");
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Modules::failNow, 0);
    ASSERT_TRUE(browser()->panelTopMultiPlayer);
    const auto rows = RankingListView::Rows(*browser()->panelTopMultiPlayer);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->transform()->Find("Name")->gameObject()->GetComponent<Text>()->text, "Di");
    EXPECT_FALSE(browser()->loadingTextB->activeSelf());
}

TEST_F(RaceRankingTest, ARefusedPostLeavesTheLoadingText) {
    server_.SetAnswer("/PostScoreKV.php", "Error");
    ASSERT_TRUE(RunUntil([&] { return Logged("Score post refused: Error"); }));
    // Three seconds span several of those looks, so a repeated post or an early ranking request
    // would have reached the server by now.
    RunSeconds(3.0f);  // the tab looks for the post's outcome every second
    EXPECT_EQ(server_.RequestsTo("/PostScoreKV.php").size(), 1u);
    EXPECT_TRUE(server_.RequestsTo("/GetDataMultiplayerKV.php").empty());
    EXPECT_TRUE(browser()->loadingTextB->activeSelf());
    // The count from SetUp survives the refusal, so the result is not lost.
    EXPECT_EQ(Modules::winNow, 2);
}

}  // namespace
}  // namespace kv::test
