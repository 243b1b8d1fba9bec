// The score paths: answer formats, ranking, validation, rate limit, persistence, concurrency,
// and the daily missions and challenges, over both storages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "services/backend/Secrets.h"
#include "services/common/RateLimiter.h"
#include "services/common/UtcTime.h"
#include "services/scores/ScoreService.h"
#include "tests/services/TestStorage.h"

namespace kv::services::test {
namespace {

// Drives the score service in process with form fields and compares its text answers, and the
// board behind them, with exact expected values. The fixture owns a test storage, a clock that
// moves only when a test advances it, and the settings; a test that changes the settings has to
// build the service again before they count. Restarting over the same storage is how the tests
// tell what was stored from what was only held in memory. The plain tests in between check the
// rate limiter, the ranking board and the daily record format on their own, with no storage.
constexpr int64_t kDay0 = 20'000 * UtcTime::kDayMs;  // a midnight, UTC

// Builds a complete form with all nine fields, so a test can spoil or drop one and know that it
// alone causes the refusal. With win, lose and fail left at 0 the player counts as no racer and
// stays out of the multiplayer list.
FormFields Post(const std::string& id, const std::string& name, int64_t score, const std::string& country = "VN",
                int win = 0, int lose = 0, int fail = 0, const std::string& avatar = "Null") {
    return {{"table", "useKarvolin"}, {"idUser", id}, {"name", name}, {"avatar", avatar},
            {"score", std::to_string(score)}, {"country", country}, {"win", std::to_string(win)},
            {"lose", std::to_string(lose)}, {"fail", std::to_string(fail)}};
}

FormFields List(int limit = 30) { return {{"table", "useKarvolin"}, {"limit", std::to_string(limit)}}; }

FormFields CountryList(const std::string& country) {
    return {{"table", "useKarvolin"}, {"limit", "30"}, {"country", country}};
}

// The service is declared last, so it is destroyed first, while the storage, settings and clock it
// was built from still exist.
class ScoreServiceTest : public testing::TestWithParam<std::string> {
protected:
    // Runs once per storage name. A skip here keeps the test body from running, so no test meets
    // the null storage_ and service_.
    void SetUp() override {
        std::string reason;
        if (!TestStorage::Available(GetParam(), &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<TestStorage>(GetParam());
        service_ = std::make_unique<ScoreService>(storage_->Db(), clock_, settings_);
    }
    // The old service is destroyed before the storage is reopened; assigning alone would build the
    // new one while the old still lived. Changed settings take effect here. If the constructor
    // throws, service_ stays null until a later Restart succeeds.
    void Restart() {
        service_.reset();
        service_ = std::make_unique<ScoreService>(storage_->Reopen(), clock_, settings_);
    }
    // A status other than 200 marks the test failed but lets it run on, so later expectations
    // still report.
    std::string PostOk(const FormFields& fields) {
        TextAnswer answer = service_->Post(fields);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.body;
    }

    // One hour past midnight (3,600,000 ms), so advancing by a full day lands at 01:00 of the next
    // day and crosses exactly one midnight.
    ManualClock clock_{kDay0 + 3600'000};
    ScoreSettings settings_;
    std::unique_ptr<TestStorage> storage_;
    std::unique_ptr<ScoreService> service_;
};

// Only ids new to the board use up the allowance: n0 to n2 fill it, n9 is refused, yet n0 may
// still post. The allowance belongs to the address, so n9 gets in from the second one.
TEST_P(ScoreServiceTest, NewRecordsPerAddressAreCappedWhileKnownPlayersStillPost) {
    settings_.newRecordsPerAddress = 3;
    // SetUp has already built a service with the default cap, so a new one is needed for the cap
    // of 3.
    service_ = std::make_unique<ScoreService>(storage_->Db(), clock_, settings_);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(service_->Post(Post("n" + std::to_string(i), "N", 10), "10.0.0.1").body, "Done");
    TextAnswer refused = service_->Post(Post("n9", "N", 10), "10.0.0.1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(service_->Post(Post("n0", "N", 20), "10.0.0.1").body, "Done");
    EXPECT_EQ(service_->Post(Post("n9", "N", 10), "10.0.0.2").body, "Done");
    // Advancing by exactly the window is enough: records of that age no longer count.
    clock_.Advance(settings_.newRecordWindowMs);
    EXPECT_EQ(service_->Post(Post("n8", "N", 10), "10.0.0.1").body, "Done");
    // n0, n1, n2, n9 and n8; the refused attempt left no record.
    EXPECT_EQ(service_->Board().Size(), 5u);
}

TEST(RateLimiterTest, MemoryStaysBoundedAndBusyKeysKeepTheirLimit) {
    ManualClock clock{1'000'000};
    RateLimiter limiter(clock, 3, 60'000, 1000);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.TryAcquire("busy"));
    // The clock moves 1 ms per 100 keys, 500 ms in all, far inside the 60,000 ms window. No key
    // expires during the flood, so the bound of 1000 can hold only if keys are dropped early.
    for (int i = 0; i < 50'000; ++i) {
        limiter.TryAcquire("flood-" + std::to_string(i));
        if (i % 100 == 0) {
            clock.Advance(1);
            limiter.Record("busy");  // the busy key stays among the newest
        }
        ASSERT_LE(limiter.Keys(), 1000u);
    }
    // Only about 100 flood keys arrive between two records of the busy key, well below the 1000
    // kept, so it is still known and still over its limit.
    EXPECT_FALSE(limiter.TryAcquire("busy"));
    // The last record of the busy key was made at the clock's present time, so this makes it
    // exactly one window old, which frees the key.
    clock.Advance(60'000);
    EXPECT_TRUE(limiter.TryAcquire("busy"));
}

TEST_P(ScoreServiceTest, PostAnswersDoneAndListsUseTheGameRowFormat) {
    EXPECT_EQ(PostOk(Post("dev-a", "Anna", 120, "VN", 0, 0, 0, "https://pics.example/a.png")), "Done");
    EXPECT_EQ(service_->World(List()).body, "Anna;https://pics.example/a.png;120");
}

// An empty list is the word null, not an empty body.
TEST_P(ScoreServiceTest, EmptyListsAnswerNull) {
    EXPECT_EQ(service_->World(List()).body, "null");
    EXPECT_EQ(service_->Country(CountryList("VN")).body, "null");
    EXPECT_EQ(service_->Multiplayer(List()).body, "null");
}

// The clock stands still between the posts, so A comes before C at 50 by order of arrival, not by
// a later time. The limit cuts the list after ranking.
TEST_P(ScoreServiceTest, WorldRanksByBestScoreAndEarlierRecordWinsTies) {
    PostOk(Post("a", "A", 50));
    PostOk(Post("b", "B", 300));
    PostOk(Post("c", "C", 50));
    PostOk(Post("d", "D", 120));
    EXPECT_EQ(service_->World(List()).body, "B;Null;300\nD;Null;120\nA;Null;50\nC;Null;50");
    EXPECT_EQ(service_->World(List(2)).body, "B;Null;300\nD;Null;120");
}

// The score is the larger of 500 and 200, while the counts add up: wins 1 + 3 = 4, losses 2 + 0 =
// 2, fails 0 + 1 = 1.
TEST_P(ScoreServiceTest, OneRecordPerPlayerKeepsBestScoreLatestNameAndAddsCounts) {
    PostOk(Post("a", "Old", 500, "VN", 1, 2, 0));
    PostOk(Post("a", "New", 200, "VN", 3, 0, 1));
    auto record = service_->Board().Find("a");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->score, 500);
    EXPECT_EQ(record->name, "New");
    EXPECT_EQ(record->win, 4);
    EXPECT_EQ(record->lose, 2);
    EXPECT_EQ(record->fail, 1);
    EXPECT_EQ(service_->World(List()).body, "New;Null;500");
}

// Country codes match in either case: the post with "vn" is listed under VN.
TEST_P(ScoreServiceTest, CountryListHoldsOnlyThatCountryAndFollowsAMove) {
    PostOk(Post("a", "A", 10, "VN"));
    PostOk(Post("b", "B", 20, "US"));
    PostOk(Post("c", "C", 30, "vn"));
    EXPECT_EQ(service_->Country(CountryList("VN")).body, "C;Null;30\nA;Null;10");
    // The score stays 30, so the move must follow from the changed country alone.
    PostOk(Post("c", "C", 30, "US"));
    EXPECT_EQ(service_->Country(CountryList("VN")).body, "A;Null;10");
    EXPECT_EQ(service_->Country(CountryList("US")).body, "C;Null;30\nB;Null;20");
    EXPECT_EQ(service_->Country(CountryList("Null")).body, "null");
}

// Solo has the highest score but no counts and is left out, while D is listed with 0 wins because
// its 2 fails make it a racer. B precedes A at 5 wins with 1 loss against 4. The last part of a
// row here is the wins, not the score.
TEST_P(ScoreServiceTest, MultiplayerRanksRacersByWinsThenFewerLosses) {
    PostOk(Post("solo", "Solo", 900));
    PostOk(Post("a", "A", 1, "VN", 5, 4));
    PostOk(Post("b", "B", 1, "VN", 5, 1));
    PostOk(Post("c", "C", 1, "VN", 7, 9));
    PostOk(Post("d", "D", 1, "VN", 0, 0, 2));
    EXPECT_EQ(service_->Multiplayer(List()).body, "C;Null;7\nB;Null;5\nA;Null;5\nD;Null;0");
}

// A limit of 1000 is lowered, not refused. Thirty rows have 29 line breaks between them, and the
// last row is P29 with 1000 - 29 = 971.
TEST_P(ScoreServiceTest, LimitIsCappedAtThirty) {
    for (int i = 0; i < 35; ++i) PostOk(Post("p" + std::to_string(i), "P" + std::to_string(i), 1000 - i));
    std::string answer = service_->World(List(1000)).body;
    EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 29);
    EXPECT_TRUE(answer.starts_with("P0;Null;1000\n"));
    EXPECT_TRUE(answer.ends_with("P29;Null;971"));
}

TEST_P(ScoreServiceTest, RecordsSurviveARestart) {
    PostOk(Post("a", "A", 70, "VN", 1));
    PostOk(Post("b", "B", 90, "VN"));
    Restart();
    EXPECT_EQ(service_->World(List()).body, "B;Null;90\nA;Null;70");
    PostOk(Post("a", "A", 90, "VN", 1));
    // Reaching an equal score later keeps the earlier holder first, across the restart.
    EXPECT_EQ(service_->World(List()).body, "B;Null;90\nA;Null;90");
    EXPECT_EQ(service_->Board().Find("a")->win, 2);
}

struct BadPost {
    std::string field;
    std::string value;
};

// Each case differs from a valid form in one field. The text cases include direction marks and
// line separators that could disturb a shown row; the avatar cases include loopback, private and
// link-local hosts, names without a dot, and a URL carrying a login. The 20-digit score does not
// fit 64 bits and has to be refused rather than wrapped.
TEST_P(ScoreServiceTest, EveryBadFieldIsRefusedWithAReasonAndChangesNothing) {
    PostOk(Post("keep", "Keeper", 10));
    const std::string before = service_->World(List()).body;
    const std::vector<BadPost> cases = {
        {"table", "users"},           {"table", "useKarvolin' OR '1'='1"}, {"idUser", ""},
        {"idUser", std::string(65, 'a')}, {"idUser", "a b"},       {"idUser", "x'; DROP TABLE scores;--"},
        {"name", ""},                 {"name", "semi;colon"},              {"name", "line\nbreak"},
        {"name", "\xff\xfe"},         {"name", std::string(33, 'n')}, {"avatar", ""},
        {"avatar", "javascript:alert(1)"}, {"avatar", "http://a/b;c"},     {"avatar", "file:///etc/passwd"},
        {"name", "Ann\u202Eevil"},   {"name", "two\u2028lines"},         {"name", "mark\u200Fed"},
        {"name", "c1\u0085"},        {"avatar", "http://pics.example/a.png"},
        {"avatar", "https://127.0.0.1/a.png"}, {"avatar", "https://10.1.2.3/a.png"}, {"avatar", "https://192.168.0.9/a.png"},
        {"avatar", "https://172.20.0.1/a.png"}, {"avatar", "https://169.254.169.254/latest"},
        {"avatar", "https://localhost/a.png"}, {"avatar", "https://printer.local/a.png"}, {"avatar", "https://intranet/a.png"},
        {"avatar", "https://[::1]/a.png"},     {"avatar", "https://user:pw@pics.example/a.png"},
        {"score", "-1"},              {"score", "12.5"},                   {"score", "1e9"},
        {"score", "2000000001"},      {"score", "0x10"},                   {"score", "99999999999999999999"},
        {"country", "VNM"},           {"country", "1A"},                   {"country", "' OR 1=1 --"},
        {"win", "-3"},                {"lose", "abc"},                     {"fail", "100001"},
    };
    for (const BadPost& bad : cases) {
        FormFields fields = Post("new-player", "Fresh", 500);
        // Fields may repeat in a form, so adding without erasing would leave two values, and the
        // refusal would be for the repeat instead of the bad value.
        fields.erase(bad.field);
        fields.emplace(bad.field, bad.value);
        TextAnswer answer = service_->Post(fields);
        EXPECT_EQ(answer.status, 400) << bad.field << "=" << bad.value;
        EXPECT_TRUE(answer.body.starts_with("bad request: ")) << answer.body;
        EXPECT_EQ(answer.body.find('\n'), std::string::npos) << answer.body;
    }
    EXPECT_EQ(service_->World(List()).body, before);
    EXPECT_FALSE(service_->Board().Find("new-player"));
}

// The counterpart of the refusals above: a port, a query and a public numeric host are fine in an
// avatar, and names may use letters beyond ASCII.
TEST_P(ScoreServiceTest, PublicHttpsAvatarsAndNamesInAnyScriptAreTaken) {
    const std::pair<const char*, const char*> cases[] = {
        {"Kim", "https://pics.example/kim.png"},
        {"\u0643\u0631\u064A\u0645", "https://cdn.example.org:8443/a/b.jpg?size=64"},
        {"\u82B1\u5B50", "https://8.8.4.4/p.png"},
        {"Zo\u00EB", "Null"},
    };
    int i = 0;
    for (auto [name, avatar] : cases) {
        const std::string id = "taken-" + std::to_string(i++);
        TextAnswer answer = service_->Post(Post(id, name, 100 + i, "VN", 0, 0, 0, avatar));
        EXPECT_EQ(answer.body, "Done") << name << " " << avatar;
        EXPECT_TRUE(service_->Board().Find(id)) << id;
    }
}

TEST_P(ScoreServiceTest, MissingOrRepeatedFieldsAreRefused) {
    for (const char* field : {"table", "idUser", "name", "avatar", "score", "country", "win", "lose", "fail"}) {
        FormFields missing = Post("a", "A", 1);
        missing.erase(field);
        EXPECT_EQ(service_->Post(missing).status, 400) << field;
        FormFields twice = Post("a", "A", 1);
        // For the score this repeats the very value already there, so even an identical second
        // value is refused.
        twice.emplace(field, "1");
        EXPECT_EQ(service_->Post(twice).status, 400) << field;
    }
    EXPECT_EQ(service_->Board().Size(), 0u);
}

// The name carries no semicolon, since that separates the parts of a row and is refused. The
// restart makes the text go through the storage and back.
TEST_P(ScoreServiceTest, HostileButValidTextIsKeptAsPlainData) {
    const std::string name = "Robert') DROP TABLE scores --";
    PostOk(Post("dev-x", name, 42));
    Restart();
    EXPECT_EQ(service_->World(List()).body, name + ";Null;42");
}

// A limit of 0 or below is an error, unlike one that is too high, which is capped. The country
// list also needs its country field.
TEST_P(ScoreServiceTest, ListRequestsAreValidated) {
    for (const FormFields& bad : std::vector<FormFields>{
             {{"table", "useKarvolin"}},
             {{"table", "other"}, {"limit", "30"}},
             {{"table", "useKarvolin"}, {"limit", "0"}},
             {{"table", "useKarvolin"}, {"limit", "-5"}},
             {{"table", "useKarvolin"}, {"limit", "30 OR 1=1"}}}) {
        EXPECT_EQ(service_->World(bad).status, 400);
        EXPECT_EQ(service_->Multiplayer(bad).status, 400);
    }
    EXPECT_EQ(service_->Country(List()).status, 400);
    EXPECT_EQ(service_->Country(CountryList("' OR ''='")).status, 400);
}

// The scores 0, 1 and 2 use up the window, so the refused 999 must leave the best at 2. Another
// device has its own count.
TEST_P(ScoreServiceTest, PostsPerDeviceAreRateLimitedWithinTheWindow) {
    settings_.postsPerWindow = 3;
    settings_.postWindowMs = 60'000;
    Restart();
    for (int i = 0; i < 3; ++i) PostOk(Post("busy", "Busy", i));
    TextAnswer refused = service_->Post(Post("busy", "Busy", 999));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(service_->Board().Find("busy")->score, 2);
    PostOk(Post("other", "Other", 5));
    clock_.Advance(60'001);
    PostOk(Post("busy", "Busy", 999));
    EXPECT_EQ(service_->Board().Find("busy")->score, 999);
}

TEST_P(ScoreServiceTest, ConcurrentPostsLoseNoCountsAndKeepTheBest) {
    // The clock never moves here, so all 200 posts of the shared player fall into one window.
    settings_.postsPerWindow = 1000;
    Restart();
    constexpr int kThreads = 8, kPosts = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                service_->Post(Post("shared", "Shared", t * kPosts + i, "VN", 1));
                service_->Post(Post("own" + std::to_string(t), "Own", i));
                // Reads the list while other threads change it.
                service_->World(List());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    auto shared = service_->Board().Find("shared");
    ASSERT_TRUE(shared);
    // 8 threads with 25 posts make 200 wins. The scores run from 0 to 7 * 25 + 24 = 199, so the
    // best is one less than that count.
    EXPECT_EQ(shared->win, kThreads * kPosts);
    EXPECT_EQ(shared->score, kThreads * kPosts - 1);
    // Checks that the storage holds the same totals as the board did, with one record per thread
    // besides the shared one.
    Restart();
    EXPECT_EQ(service_->Board().Find("shared")->win, kThreads * kPosts);
    EXPECT_EQ(service_->Board().Size(), static_cast<size_t>(kThreads + 1));
}

TEST_P(ScoreServiceTest, MissionAndChallengeOfTheDayComeFromTheDataFile) {
    auto file = std::filesystem::temp_directory_path() / ("kvs-daily-" + Secrets::RandomId() + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service reads it.
    std::ofstream(file) << R"({"missions": ["M1;One;2;10;0;500", "M2;Two;1;3;1;2"],
                              "challenges": ["C1;Word;RUN;0;100,200"]})";
    settings_.dailyRecordsFile = file.string();
    Restart();
    // With the file gone, the answers below can come only from what was taken over during the
    // restart.
    std::filesystem::remove(file);
    FormFields missions{{"table", "MissionsTovrel"}}, challenges{{"table", "ChallengeTovrel"}};
    std::string today = service_->Missions(missions).body;
    clock_.Advance(UtcTime::kDayMs);
    std::string tomorrow = service_->Missions(missions).body;
    EXPECT_NE(today, tomorrow);
    // Which record falls on the first day is left open; the two must only take turns. The single
    // challenge is served on the next day too.
    EXPECT_TRUE((today == "M1;One;2;10;0;500" && tomorrow == "M2;Two;1;3;1;2") ||
                (today == "M2;Two;1;3;1;2" && tomorrow == "M1;One;2;10;0;500"));
    EXPECT_EQ(service_->Challenge(challenges).body, "C1;Word;RUN;0;100,200");
    EXPECT_EQ(service_->Missions({{"table", "ChallengeTovrel"}}).status, 400);
    EXPECT_EQ(service_->Challenge({}).status, 400);
    // Without a file the stored records keep being served.
    settings_.dailyRecordsFile.clear();
    Restart();
    EXPECT_EQ(service_->Challenge(challenges).body, "C1;Word;RUN;0;100,200");
}

// The amounts 200,100 are out of order. The mission beside them is valid, yet it is not stored
// either: one bad record refuses the whole file, as the final null shows.
TEST_P(ScoreServiceTest, ABadDataFileIsRefusedAndTheStoredRecordsStay) {
    auto file = std::filesystem::temp_directory_path() / ("kvs-bad-" + Secrets::RandomId() + ".json");
    std::ofstream(file) << R"({"missions": ["M1;One;2;10;0;500"], "challenges": ["C1;W;RUN;0;200,100"]})";
    settings_.dailyRecordsFile = file.string();
    // The old service is already gone when the constructor throws, so service_ is null until the
    // Restart below.
    EXPECT_THROW(Restart(), std::runtime_error);
    std::filesystem::remove(file);
    settings_.dailyRecordsFile.clear();
    Restart();
    EXPECT_EQ(service_->Missions({{"table", "MissionsTovrel"}}).body, "null");
}

// The board shows 3 rows even when 30 are asked for. Putting a known id replaces its record, and
// each list has to follow.
TEST(RankingBoardTest, ListsFollowRecordsEnteringAndLeavingTheShownRows) {
    RankingBoard board(3);
    auto put = [&](const std::string& id, int64_t score, int64_t win, int64_t lose, const std::string& country = "VN") {
        board.Put({id, "N" + id, "Null", score, country, win, lose, 0, score});
    };
    for (int i = 1; i <= 5; ++i) put(std::to_string(i), i * 10, i, 0);
    EXPECT_EQ(board.World(30), "N5;Null;50\nN4;Null;40\nN3;Null;30");
    EXPECT_EQ(board.Multiplayer(30), "N5;Null;5\nN4;Null;4\nN3;Null;3");
    put("1", 45, 1, 0);  // climbs into the shown rows
    EXPECT_EQ(board.World(30), "N5;Null;50\nN1;Null;45\nN4;Null;40");
    // N2 was in none of the shown multiplayer rows before, so the board has to find it among the
    // remaining records to fill the gap.
    put("5", 50, 0, 9);  // falls out of the multiplayer rows
    EXPECT_EQ(board.Multiplayer(30), "N4;Null;4\nN3;Null;3\nN2;Null;2");
    put("2", 20, 2, 0, "US");  // below the world rows, but first of a new country and gone from the old
    EXPECT_EQ(board.World(30), "N5;Null;50\nN1;Null;45\nN4;Null;40");
    EXPECT_EQ(board.Country("US", 30), "N2;Null;20");
    EXPECT_EQ(board.Country("VN", 30), "N5;Null;50\nN1;Null;45\nN4;Null;40");
}

// A mission has six parts and a challenge five. The two amounts of a challenge must rise strictly:
// 100,200 passes, 200,200 does not, and neither does a single amount.
TEST(DailyRecordFormat, MissionAndChallengeRecordsAreChecked) {
    EXPECT_TRUE(DailyRecords::IsMissionRecord("a;b;2;10;0;500"));
    EXPECT_FALSE(DailyRecords::IsMissionRecord("a;b;2;10;0"));
    EXPECT_FALSE(DailyRecords::IsMissionRecord("a;b;2;10;9;500"));
    EXPECT_FALSE(DailyRecords::IsMissionRecord("a;b;-2;10;0;500"));
    EXPECT_TRUE(DailyRecords::IsChallengeRecord("a;b;RUN;0;100,200"));
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;;0;100,200"));
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;RUN;0;200,200"));
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;RUN;0;100"));
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;RUN;0;100,200;x"));
    // Only what the game's store keeps: a space or another character would be lost there.
    EXPECT_FALSE(DailyRecords::IsMissionRecord("a;b c;2;10;0;500"));
    // The two escaped bytes are one UTF-8 letter outside ASCII. The next case shows that hyphen,
    // underscore and dot are kept.
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;R\xC3\x9CN;0;100,200"));
    EXPECT_TRUE(DailyRecords::IsChallengeRecord("C-1;Spell_it.now;RUN;0;1,2"));
    EXPECT_FALSE(DailyRecords::IsChallengeRecord("a;b;RUN;0;0,2")) << "the lowest amount is at least 1";
}

// Runs each parameterized test once per storage; one that is not available is skipped in SetUp
// with its reason.
INSTANTIATE_TEST_SUITE_P(Storages, ScoreServiceTest, testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace kv::services::test
