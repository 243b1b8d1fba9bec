/*
 * Runs ScoreClient against a fake score server and checks what it sends, what it makes of the
 * answers and which shared state it changes. PostScore sends the form from RecordForm; an accepted
 * post sets statusPost and takes the sent counts off Modules. PostScoreAndLists waits for
 * statusPost before it requests the three lists, and each parsed list goes to onList. Answers
 * arrive in later frames, so the tests move time on with RunUntil and RunSeconds before they look
 * at results.
 */
#include "online/ScoreClient.h"

#include <gtest/gtest.h>

#include <map>

#include "online/ScoreIdentity.h"
#include "tests/online/RankingRowPrinter.h"
#include "tests/support/FakeScoreServer.h"
#include "tests/online/OnlineFixture.h"
#include "tests/web/support/HeldPort.h"

namespace kv {
namespace {

using test::FakeScoreServer;
using test::FormFields;

// The links are global, so they have to point at the test's own server before the client sends
// anything.
void PointLinksAt(const std::string& base) {
    Modules::linkPost = base + "/PostScoreKV.php";
    Modules::linkGet = base + "/GetScoreKV.php";
    Modules::linkGetCountry = base + "/GetScoreCountryKV.php";
    Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerKV.php";
}

class ScoreClientTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        PointLinksAt(server_.Base());
        Modules::fbName = "Kim Lee";
        Modules::fbLinkAvatar = "http://pics.example/kim.png";
        Modules::totalScore = 1234.0f;
        // Three different counts, none of them zero, make swapped form fields visible and tell a
        // cleared count from an untouched one.
        Modules::winNow = 3;
        Modules::loseNow = 2;
        Modules::failNow = 1;
        // The country is read from the saved data and not from Modules.
        SaveLoadData::SaveData("CodeCountry", "VN", true);
        page_ = GameObject::Create("PageAchievement");
        client_ = page_->AddComponent<ScoreClient>();
        client_->onList = [this](ScoreBoard board, const std::vector<RankingRow>& rows) { lists_[board] = rows; };
    }

    // Counts boards and not answers: a second list for the same board replaces the first in the
    // map.
    bool AllListsArrived() const { return lists_.size() == 3; }

    FakeScoreServer server_;
    GameObject* page_ = nullptr;
    ScoreClient* client_ = nullptr;
    std::map<ScoreBoard, std::vector<RankingRow>> lists_;
};

TEST_F(ScoreClientTest, PostsTheRecordFieldsInOrderWithTheHashedIdentifier) {
    server_.SetAnswer("/PostScoreKV.php", "Done");
    client_->PostScore();
    // Waits for the client to have handled the answer, not just for the server to have seen the
    // request; the counts below change only then.
    ASSERT_TRUE(RunUntil([&] { return client_->statusPost; }));

    const auto posts = server_.RequestsTo("/PostScoreKV.php");
    ASSERT_EQ(posts.size(), 1u);
    // The comparison covers order as well as content. The score of 1234.0 goes out without a
    // fraction.
    const FormFields expected = {{"table", "useKarvolin"},
                                 {"idUser", ScoreIdentity::HashedUserId(kDevice)},
                                 {"name", "Kim Lee"},
                                 {"avatar", "http://pics.example/kim.png"},
                                 {"score", "1234"},
                                 {"country", "VN"},
                                 {"win", "3"},
                                 {"lose", "2"},
                                 {"fail", "1"}};
    EXPECT_EQ(posts[0].fields, expected);
    // Counts that the server has accepted are taken off, so the next post does not report them
    // again.
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(Modules::failNow, 0);
}

TEST_F(ScoreClientTest, NeverSendsTheDeviceIdentifier) {
    const WebForm form = ScoreClient::RecordForm();
    // Searches every value and not just idUser, so the raw identifier would be found in any other
    // field too.
    for (const auto& [name, value] : form.Fields()) EXPECT_EQ(value.find(kDevice), std::string::npos) << name;
}

struct RecordCase {
    float score;
    std::string avatar, country;
    std::string sentScore, sentAvatar, sentCountry;
};

// Needs no server, because RecordForm only builds the form from the shared state.
class RecordFormTest : public test::OnlineFixture, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordFormTest, RoundsHalvesToEvenAndSendsNullForEmptyValues) {
    Modules::totalScore = GetParam().score;
    Modules::fbLinkAvatar = GetParam().avatar;
    SaveLoadData::SaveData("CodeCountry", GetParam().country, true);
    const WebForm form = ScoreClient::RecordForm();
    const auto& fields = form.Fields();
    // Stops the test before the fixed positions below are read: 3 is the avatar, 4 the score and 5
    // the country.
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(fields[4].second, GetParam().sentScore);
    EXPECT_EQ(fields[3].second, GetParam().sentAvatar);
    EXPECT_EQ(fields[5].second, GetParam().sentCountry);
}

// Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14, where rounding halves up
// would turn 12.5 into 13. 99999.6 becomes 100000, written in plain digits without an exponent. A
// value that is already Null goes out unchanged.
INSTANTIATE_TEST_SUITE_P(Records, RecordFormTest,
                         testing::Values(RecordCase{12.5f, "", "", "12", "Null", "Null"},
                                         RecordCase{13.5f, "Null", "FR", "14", "Null", "FR"},
                                         RecordCase{12.4f, "http://x.example/a.jpg", "Null", "12", "http://x.example/a.jpg", "Null"},
                                         RecordCase{99999.6f, "", "JP", "100000", "Null", "JP"}),
                         [](const testing::TestParamInfo<RecordCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ScoreClientTest, ListFormsCarryTableLimitAndOnlyTheCountryListItsCountry) {
    const FormFields plain = {{"table", "useKarvolin"}, {"limit", "30"}};
    const FormFields country = {{"table", "useKarvolin"}, {"limit", "30"}, {"country", "VN"}};
    EXPECT_EQ(ScoreClient::ListForm(ScoreBoard::world).Fields(), plain);
    EXPECT_EQ(ScoreClient::ListForm(ScoreBoard::multiplayer).Fields(), plain);
    // VN is the country that SetUp saved.
    EXPECT_EQ(ScoreClient::ListForm(ScoreBoard::country).Fields(), country);
}

TEST_F(ScoreClientTest, AfterADonePostAllThreeListsArriveParsed) {
    server_.SetAnswer("/PostScoreKV.php", "Done");
    // The middle line has no separators and is dropped but still counts as a place, so Kim Lee on
    // the third line gets rank 3.
    server_.SetAnswer("/GetScoreKV.php", "Ann;Null;900\nbroken row\nKim Lee;http://pics.example/kim.png;500\n");
    server_.SetAnswer("/GetScoreCountryKV.php", "Kim Lee;Null;500");
    // This board has no list, yet onList must still be called with no rows, or the wait below
    // would not end.
    server_.SetAnswer("/GetDataMultiplayerKV.php", "null");
    client_->PostScoreAndLists();
    ASSERT_TRUE(RunUntil([&] { return AllListsArrived(); }));

    EXPECT_EQ(lists_[ScoreBoard::world],
              (std::vector<RankingRow>{{"Ann", "Null", "900", 1}, {"Kim Lee", "http://pics.example/kim.png", "500", 3}}));
    EXPECT_EQ(lists_[ScoreBoard::country], (std::vector<RankingRow>{{"Kim Lee", "Null", "500", 1}}));
    EXPECT_TRUE(lists_[ScoreBoard::multiplayer].empty());
    const auto countryForms = server_.RequestsTo("/GetScoreCountryKV.php");
    ASSERT_EQ(countryForms.size(), 1u);
    EXPECT_EQ(countryForms[0].fields, ScoreClient::ListForm(ScoreBoard::country).Fields());
    // The lists wait for the post, so they rank the record just sent.
    EXPECT_EQ(server_.Requests().front().path, "/PostScoreKV.php");
}

struct FailedPostCase {
    const char* what;
    std::string body;
    int status;
};

class FailedPostTest : public ScoreClientTest, public testing::WithParamInterface<FailedPostCase> {};

TEST_P(FailedPostTest, KeepsTheCountsAndLeavesTheListsUnrequested) {
    server_.SetAnswer("/PostScoreKV.php", GetParam().body, GetParam().status);
    client_->PostScoreAndLists();
    ASSERT_TRUE(RunUntil([&] { return !server_.RequestsTo("/PostScoreKV.php").empty(); }));
    // The extra time gives a wrongly sent list request the chance to show up; checking right after
    // the post could not tell "not yet" from "not at all".
    RunSeconds(5.0f);

    EXPECT_FALSE(client_->statusPost);
    EXPECT_EQ(server_.Requests().size(), 1u) << GetParam().what;
    EXPECT_TRUE(lists_.empty());
    EXPECT_EQ(Modules::winNow, 3);
    EXPECT_EQ(Modules::loseNow, 2);
    EXPECT_EQ(Modules::failNow, 1);
    // The client has not given up: the call that waits for the post is still scheduled.
    EXPECT_TRUE(client_->IsInvoking("PostScoreWorld"));
}

// Both parts of the answer count. The body has to be Done to the letter, so "done" fails even with
// status 200, and Done fails with status 500.
INSTANTIATE_TEST_SUITE_P(Answers, FailedPostTest,
                         testing::Values(FailedPostCase{"lower case", "done", 200},
                                         FailedPostCase{"other text", "Error", 200},
                                         FailedPostCase{"empty", "", 200},
                                         FailedPostCase{"Done with an error status", "Done", 500},
                                         FailedPostCase{"refused", "name must be 1 to 32 characters", 400}),
                         [](const testing::TestParamInfo<FailedPostCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ScoreClientTest, AnUnreachableServiceIsLoggedAndKeepsTheListsUnrequested) {
    const test::HeldPort closed(false);
    PointLinksAt("http://127.0.0.1:" + std::to_string(closed.port()));
    client_->PostScoreAndLists();
    // The log line marks the end of the attempt; until then, missing lists could just mean that
    // the request is still running.
    ASSERT_TRUE(RunUntil([&] { return Logged("Score request to http://127.0.0.1:" + std::to_string(closed.port()) + "/PostScoreKV.php failed"); }));
    RunSeconds(3.0f);
    EXPECT_FALSE(client_->statusPost);
    EXPECT_TRUE(lists_.empty());
}

TEST_F(ScoreClientTest, ADeviceWithoutIdentifierPostsNothingButFetchesTheLists) {
    // The text Null and an empty identifier both count as having none. The post is then left out
    // but statusPost is set all the same, which lets the lists go ahead.
    for (const char* id : {"Null", ""}) {
        // Without this the second round would find the first round's lists and end its wait at
        // once.
        lists_.clear();
        Device::SetUniqueIdentifier(id);
        client_->PostScoreAndLists();
        ASSERT_TRUE(RunUntil([&] { return AllListsArrived(); })) << id;
        EXPECT_TRUE(client_->statusPost);
    }
    EXPECT_TRUE(server_.RequestsTo("/PostScoreKV.php").empty());
    // Two rounds of three lists each.
    EXPECT_EQ(server_.Requests().size(), 6u);
}

TEST_F(ScoreClientTest, AHiddenPageStopsWaitingForThePost) {
    server_.SetAnswer("/PostScoreKV.php", "Error");
    client_->PostScoreAndLists();
    ASSERT_TRUE(RunUntil([&] { return !server_.Requests().empty(); }));
    page_->SetActive(false);
    EXPECT_FALSE(client_->IsInvoking("PostScoreWorld"));
    // Imitates a post that succeeds late. Had the wait outlived the hidden page, it would now
    // request the lists and the count would rise above 1.
    client_->statusPost = true;
    RunSeconds(3.0f);
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(ScoreClientTest, AnswersThatCameInDuringThePostAreKeptForTheNext) {
    server_.SetAnswer("/PostScoreKV.php", "Done");
    client_->PostScore();
    Modules::winNow += 1;  // a race won while the post was on its way
    ASSERT_TRUE(RunUntil([&] { return client_->statusPost; }));
    // The post carried 3 wins and one was added after it left, so 3 + 1 - 3 = 1 has to remain.
    // Clearing the count to zero on success would lose that win.
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::loseNow, 0);
}

}  // namespace
}  // namespace kv
