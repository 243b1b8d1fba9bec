// Several instances and crashes, against the real program: instances on one PostgreSQL show each
// other's posts in their lists within a second and never lose each other's counts, an instance
// whose change listener was cut off catches up, and no post answered "Done" is lost to a kill -9.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "services/backend/Secrets.h"
#include "tests/services/ServerProcess.h"
#include "tests/services/TestStorage.h"

namespace kv::services::test {
namespace {

using Clock = std::chrono::steady_clock;

httplib::Params PostForm(const std::string& id, int64_t score, int win = 0, const std::string& country = "VN") {
    return {{"table", "useKarvolin"}, {"idUser", id},    {"name", "P " + id}, {"avatar", "Null"},
            {"score", std::to_string(score)}, {"country", country}, {"win", std::to_string(win)},
            {"lose", "0"}, {"fail", "0"}};
}

std::string List(int port, const std::string& path, const std::string& country = "") {
    httplib::Client client("127.0.0.1", port);
    httplib::Params form = {{"table", "useKarvolin"}, {"limit", "30"}};
    if (!country.empty()) form.emplace("country", country);
    auto result = client.Post(path, form);
    return result && result->status == 200 ? result->body : "";
}

bool PostDone(httplib::Client& client, const httplib::Params& form) {
    auto result = client.Post("/PostScoreKV.php", form);
    return result && result->status == 200 && result->body == "Done";
}

// Polls until the list holds the row, at most `limit`; answers how long it took (or nothing).
std::optional<std::chrono::milliseconds> TimeUntilListed(int port, const std::string& path, const std::string& row,
                                                         std::chrono::milliseconds limit,
                                                         const std::string& country = "") {
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        if (List(port, path, country).find(row) != std::string::npos)
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

class ScaleOutTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string reason;
        if (!TestStorage::Available(GetParam(), &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<TestStorage>(GetParam());
        dir_ = std::filesystem::temp_directory_path() / ("kvs-scale-" + Secrets::RandomId());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<ServerProcess> Start() {
        return std::make_unique<ServerProcess>(std::vector<std::string>{
            "--database", storage_->Target(), "--key-file", (dir_ / "key").string(), "--outbox",
            (dir_ / "outbox").string(), "--threads", "16", "--daily-records", "", "--post-limit", "100000",
            "--new-records-per-address", "100000", "--max-connections-per-address", "1000"});
    }
    bool Postgres() const { return GetParam() == std::string("postgresql"); }

    std::unique_ptr<TestStorage> storage_;
    std::filesystem::path dir_;
};

TEST_P(ScaleOutTest, APostToOneInstanceShowsInTheOthersListsWithinASecond) {
    if (!Postgres()) GTEST_SKIP() << "instances share PostgreSQL only; one SQLite file takes one instance";
    auto a = Start();
    auto b = Start();
    httplib::Client toA("127.0.0.1", a->Port()), toB("127.0.0.1", b->Port());
    struct Case {
        httplib::Client& to;
        int otherPort;
        httplib::Params form;
        std::string path, row, country;
    };
    const std::vector<Case> cases = {
        {toA, b->Port(), PostForm("alpha", 900, 0, "FR"), "/GetScoreKV.php", "P alpha;Null;900", ""},
        {toB, a->Port(), PostForm("beta", 800, 0, "DE"), "/GetScoreCountryKV.php", "P beta;Null;800", "DE"},
        {toA, b->Port(), PostForm("gamma", 10, 3), "/GetDataMultiplayerKV.php", "P gamma;Null;3", ""},
        // A better score of a known player moves it in the other's list too.
        {toB, a->Port(), PostForm("alpha", 950, 0, "FR"), "/GetScoreKV.php", "P alpha;Null;950", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PostDone(c.to, c.form)) << c.row;
        auto took = TimeUntilListed(c.otherPort, c.path, c.row, std::chrono::milliseconds(1000), c.country);
        EXPECT_TRUE(took.has_value()) << c.row << " not in the other instance's " << c.path << " within a second: "
                                      << List(c.otherPort, c.path, c.country);
    }
    EXPECT_EQ(List(a->Port(), "/GetScoreKV.php"), List(b->Port(), "/GetScoreKV.php"));
}

// Started at the same moment on an empty database, both create the tables and both serve.
TEST_P(ScaleOutTest, InstancesStartedTogetherOnAnEmptyDatabaseBothServe) {
    if (!Postgres()) GTEST_SKIP() << "instances share PostgreSQL only";
    for (int round = 0; round < 3; ++round) {
        auto again = std::make_unique<TestStorage>(GetParam());
        storage_.swap(again);
        auto first = std::async(std::launch::async, [&] { return Start(); });
        auto second = std::async(std::launch::async, [&] { return Start(); });
        std::unique_ptr<ServerProcess> a, b;
        try {
            a = first.get();
            b = second.get();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        httplib::Client toA("127.0.0.1", a->Port());
        ASSERT_TRUE(PostDone(toA, PostForm("first", 5)));
        EXPECT_TRUE(TimeUntilListed(b->Port(), "/GetScoreKV.php", "P first;Null;5", std::chrono::milliseconds(1000)));
    }
}

// Wins of one player posted to both instances at once: each post adds its count in the database
// itself, so neither instance's older view overwrites the other's.
TEST_P(ScaleOutTest, CountsPostedToTwoInstancesAtOnceAllAddUp) {
    if (!Postgres()) GTEST_SKIP() << "instances share PostgreSQL only";
    constexpr int kThreads = 8, kPosts = 25;
    auto a = Start();
    auto b = Start();
    const int ports[] = {a->Port(), b->Port()};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", ports[t % 2]);
            for (int i = 0; i < kPosts; ++i)
                if (PostDone(client, PostForm("racer", 100 + t * kPosts + i, 1))) ++done;
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(done, kThreads * kPosts);
    const std::string row = "P racer;Null;" + std::to_string(kThreads * kPosts);
    for (int port : ports) {
        EXPECT_TRUE(TimeUntilListed(port, "/GetDataMultiplayerKV.php", row, std::chrono::milliseconds(1000)))
            << List(port, "/GetDataMultiplayerKV.php");
        EXPECT_TRUE(TimeUntilListed(port, "/GetScoreKV.php", "P racer;Null;" + std::to_string(100 + kThreads * kPosts - 1),
                                    std::chrono::milliseconds(1000)))
            << List(port, "/GetScoreKV.php");
    }
}

// The listening connection is cut by the server: what was posted meanwhile is read afresh once the
// instance listens again.
TEST_P(ScaleOutTest, AnInstanceCutOffFromTheAnnouncementsCatchesUp) {
    if (!Postgres()) GTEST_SKIP() << "instances share PostgreSQL only";
    auto a = Start();
    auto b = Start();
    httplib::Client toA("127.0.0.1", a->Port());
    auto admin = Database::Open(std::getenv("KARVOLIN_TEST_PG_URL"));
    // Both instances' listeners on this schema are cut (their last statement was LISTEN), then a posts.
    const int64_t cut = admin->Query("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                                     " WHERE query LIKE 'LISTEN \"kv_scores_%' AND query LIKE $1",
                                     {"%" + storage_->Target().substr(storage_->Target().rfind("%3D") + 3) + "%"})
                                .at(0)
                                .Int(0);
    EXPECT_EQ(cut, 2);
    ASSERT_TRUE(PostDone(toA, PostForm("late", 777)));
    EXPECT_TRUE(TimeUntilListed(b->Port(), "/GetScoreKV.php", "P late;Null;777", std::chrono::milliseconds(5000)))
        << b->Log();
    EXPECT_NE(b->Log().find("listening again"), std::string::npos) << b->Log();
}

// Many clients post while the program is killed: every post answered "Done" is there after the
// restart, with at least the counts that were acknowledged.
TEST_P(ScaleOutTest, NoAcknowledgedPostIsLostToAKill) {
    constexpr int kThreads = 8;
    auto server = Start();
    const int port = server->Port();
    std::mutex mutex;
    std::map<std::string, int64_t> acknowledged;  // idUser -> best acknowledged score
    std::atomic<int> sharedWins{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(1);
            for (int i = 0; !stop; ++i) {
                const std::string id = "k" + std::to_string(t) + "-" + std::to_string(i % 50);
                const int64_t score = 1000 + i;
                if (PostDone(client, PostForm(id, score))) {
                    std::lock_guard lock(mutex);
                    acknowledged[id] = std::max(acknowledged[id], score);
                }
                if (i % 5 == 0 && PostDone(client, PostForm("shared", 1, 1))) ++sharedWins;
            }
        });
    }
    // Kill once posts are flowing.
    for (int waited = 0; waited < 500; ++waited) {
        {
            std::lock_guard lock(mutex);
            if (acknowledged.size() >= 100 && sharedWins >= 20) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server->Kill();
    stop = true;
    for (auto& thread : threads) thread.join();
    ASSERT_GE(acknowledged.size(), 100u);

    server = Start();
    std::map<std::string, int64_t> stored;
    auto db = Database::Open(storage_->Target());
    for (const SqlRow& row : db->Query("SELECT id_user, score, win FROM scores WHERE tbl = 'useKarvolin'"))
        stored[row.Text(0)] = row.Int(1);
    int lost = 0;
    for (const auto& [id, score] : acknowledged)
        if (stored.count(id) == 0 || stored[id] < score) ++lost;
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged players";
    auto wins = db->Query("SELECT win FROM scores WHERE tbl = 'useKarvolin' AND id_user = 'shared'");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_GE(wins[0].Int(0), sharedWins.load());
    // The restarted program serves what is stored.
    EXPECT_NE(List(server->Port(), "/GetDataMultiplayerKV.php").find("P shared;Null;" + std::to_string(wins[0].Int(0))),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Storages, ScaleOutTest, testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace kv::services::test
