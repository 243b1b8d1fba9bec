// A run ends in the real main game scene and the score page posts the record to one service
// instance while its boards come from another instance on the same PostgreSQL: the player's own
// row is on the board the other instance serves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/scenes/MainGameScene.h"
#include "online/PageAchievement.h"
#include "online/RankingListView.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "tests/support/ServiceProcess.h"
#include "tests/online/OnlineFixture.h"
#include "tests/services/TestStorage.h"

namespace kv {
namespace {

class ScaleOutScoreScenarioTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        std::string reason;
        if (!services::test::TestStorage::Available("postgresql", &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<services::test::TestStorage>("postgresql");
        const std::string key = (std::filesystem::path(folder_.path()) / "services.key").string();
        for (auto* instance : {&posting_, &listing_}) {
            *instance = std::make_unique<test::ServiceProcess>(
                KARVOLIN_SERVICES_BINARY, std::vector<std::string>{"--database", storage_->Target(), "--key-file", key,
                                                                   "--daily-records", ""});
            ASSERT_TRUE((*instance)->ready()) << (*instance)->Log();
        }
        Modules::linkPost = posting_->address() + "/PostScoreKV.php";
        Modules::linkGet = listing_->address() + "/GetScoreKV.php";
        Modules::linkGetCountry = listing_->address() + "/GetScoreCountryKV.php";
        Modules::linkGetDataMultiplayer = listing_->address() + "/GetDataMultiplayerKV.php";
        MainGameScene::Build(false);
        RunSeconds(0.2f);  // the menu state is built on the first frame
    }
    void TearDown() override {
        OnlineFixture::TearDown();
        listing_.reset();
        posting_.reset();
        storage_.reset();
    }
    static PageAchievement* ScorePage() {
        return Modules::containAchievement->transform()->Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
    }
    static std::string Cell(GameObject* row, const char* name) {
        return row->transform()->Find(name)->gameObject()->GetComponent<Text>()->text;
    }

    std::unique_ptr<services::test::TestStorage> storage_;
    std::unique_ptr<test::ServiceProcess> posting_, listing_;
};

TEST_F(ScaleOutScoreScenarioTest, TheOtherInstancesBoardShowsTheRecordThePagePosted) {
    Modules::winNow = 2;  // two races won since the last post: the player is on the multiplayer board
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 700.0f;
    Modules::coinPlayer = 10;
    Modules::HandleGameOver();
    ASSERT_TRUE(Button::FindClickable("ButtonTapToContinue")) << "a new best is celebrated first";
    Button::FindClickable("ButtonTapToContinue")->Click();
    ASSERT_TRUE(Modules::containAchievement->activeInHierarchy());
    ASSERT_TRUE(RunUntil([] { return ScorePage()->panelTopMultiplayer != nullptr; }));
    EXPECT_EQ(Modules::winNow, 0) << "the post was answered Done";
    auto rows = RankingListView::Rows(*ScorePage()->panelTopMultiplayer);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Cell(rows[0], "Name"), Modules::fbName);
    EXPECT_EQ(Cell(rows[0], "Score"), "2");
}

}  // namespace
}  // namespace kv
