/*
 * Plays the opening of the score page by several devices against a real service process and checks
 * the lists each of them gets back. OpenScorePage takes on one player's identity through the
 * global device, saved data and Modules fields, posts the record and waits for the lists, so
 * players take their turns one after another. The service keeps the records between those turns,
 * which is what lets a later player see an earlier one.
 */
#include <gtest/gtest.h>

#include <map>

#include "online/ScoreClient.h"
#include "tests/support/ServiceProcess.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/RankingRowPrinter.h"

namespace kv {
namespace {

struct Player {
    std::string device, name, country;
    float best;
    int wins;
};

// Headless games against the real score service on loopback, one fresh database per test.
class ScoreServiceTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running against a service that did not
        // come up, and the log tells why.
        ASSERT_TRUE(service_.ready()) << service_.Log();
        OnlineFixture::SetUp();
        const std::string base = service_.address();
        Modules::linkPost = base + "/PostScoreKV.php";
        Modules::linkGet = base + "/GetScoreKV.php";
        Modules::linkGetCountry = base + "/GetScoreCountryKV.php";
        Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerKV.php";
    }

    // Kept-alive connections would hold the service's stop until they time out.
    void TearDown() override {
        OnlineFixture::TearDown();
        WebRequests::Shutdown();
    }

    // One game's score page opening: its own device, record and country; returns the lists it got.
    std::map<ScoreBoard, std::vector<RankingRow>> OpenScorePage(const Player& player) {
        Device::SetUniqueIdentifier(player.device);
        SaveLoadData::SaveData("CodeCountry", player.country, true);
        Modules::fbName = player.name;
        Modules::fbLinkAvatar = "Null";
        Modules::totalScore = player.best;
        Modules::winNow = player.wins;
        std::map<ScoreBoard, std::vector<RankingRow>> lists;
        auto* client = GameObject::Create("PageAchievement " + player.name)->AddComponent<ScoreClient>();
        client->onList = [&lists](ScoreBoard board, const std::vector<RankingRow>& rows) { lists[board] = rows; };
        client->PostScoreAndLists();
        // Ends on either outcome, all three lists or a logged failure of the post, so a refused
        // post does not have to wait for lists that will not come.
        EXPECT_TRUE(RunUntil([&] { return lists.size() == 3 || (!client->statusPost && Logged("failed")); }));
        // Hiding the page ends the wait for the post. The callback refers to the local map, so no
        // list may be requested after this function returns.
        client->gameObject()->SetActive(false);
        return lists;
    }

    // Being a member, it is destroyed after TearDown, when the connections are already closed.
    test::ServiceProcess service_{KARVOLIN_SERVICES_BINARY};
};

TEST_F(ScoreServiceTest, TwoDevicesRankInTheWorldListAndEachCountryListHoldsItsOwn) {
    const Player ann{"device-ann-0001", "Ann", "VN", 500.0f, 2};
    const Player bo{"device-bo-0002", "Bo", "FR", 900.0f, 1};
    OpenScorePage(ann);
    const auto seenByBo = OpenScorePage(bo);

    EXPECT_EQ(seenByBo.at(ScoreBoard::world),
              (std::vector<RankingRow>{{"Bo", "Null", "900", 1}, {"Ann", "Null", "500", 2}}));
    EXPECT_EQ(seenByBo.at(ScoreBoard::country), (std::vector<RankingRow>{{"Bo", "Null", "900", 1}}));
    ASSERT_EQ(seenByBo.at(ScoreBoard::multiplayer).size(), 2u);
    // This board does not follow the score: Ann leads with 2 wins to Bo's 1, though Bo has 900
    // points to her 500.
    EXPECT_EQ(seenByBo.at(ScoreBoard::multiplayer)[0].name, "Ann");

    // The same device returns with a lower score. The service keeps the better 500, and the world
    // list stays at two rows because the record is updated and not added.
    const auto seenByAnn = OpenScorePage(Player{ann.device, "Ann", "VN", 400.0f, 0});
    EXPECT_EQ(seenByAnn.at(ScoreBoard::country), (std::vector<RankingRow>{{"Ann", "Null", "500", 1}}));
    EXPECT_EQ(seenByAnn.at(ScoreBoard::world).size(), 2u);
}

TEST_F(ScoreServiceTest, ARefusedPostKeepsTheListsUnrequested) {
    // A semicolon parts the fields of a list row, so this name would break the row it appears in;
    // the service answers with 400.
    const auto lists = OpenScorePage(Player{"device-cy-0003", "Cy;", "DE", 10.0f, 1});
    EXPECT_TRUE(lists.empty());
    EXPECT_TRUE(Logged("HTTP 400"));
    EXPECT_EQ(Modules::winNow, 1);
}

}  // namespace
}  // namespace kv
