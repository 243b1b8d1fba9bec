// The whole program over HTTP: the game's form posts, the JSON API with its error shape, a clean
// stop on SIGTERM, and a log that never holds a password, token or custom identifier.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <atomic>
#include <mutex>
#include <set>
#include <sys/wait.h>
#include <thread>

#include "services/backend/Secrets.h"
#include "tests/services/ServerProcess.h"
#include "tests/services/TestStorage.h"

namespace kv::services::test {
namespace {

using nlohmann::json;

// Gives each test its own storage, a temporary directory for the key file and outbox, and a
// running service with a client on its port. The test parameter names the storage kind; a kind
// that is not available skips the test.
class ServerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string reason;
        if (!TestStorage::Available(GetParam(), &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<TestStorage>(GetParam());
        dir_ = std::filesystem::temp_directory_path() / ("kvs-server-" + Secrets::RandomId());
        std::filesystem::create_directories(dir_);
        // The window covers the whole year, so the outcome does not depend on the day the tests
        // run.
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--database", storage_->Target(), "--key-file", (dir_ / "key").string(), "--outbox",
            (dir_ / "outbox").string(), "--threads", "8", "--tournament-window", "01-01..12-31"});
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    }
    void TearDown() override {
        // The service must be gone before its key and outbox are deleted. storage_ is destroyed
        // later still, with the fixture, so no process is using the database when it is dropped.
        // GoogleTest calls TearDown after a skipped SetUp too, when server_ is still null.
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    httplib::Result Form(const std::string& path, const httplib::Params& fields) { return client_->Post(path, fields); }
    // Posts one JSON call, checks the status and returns the parsed body. An empty token sends no
    // Authorization header. Without an HTTP answer the test is marked failed and a null value
    // comes back; a body that is not JSON throws and so fails the test.
    json Api(const std::string& call, const json& body, const std::string& token = "", int status = 200) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto result = client_->Post("/api/" + call, headers, body.dump(), "application/json");
        EXPECT_TRUE(result);
        if (!result) return {};
        EXPECT_EQ(result->status, status) << call << ": " << result->body;
        return json::parse(result->body);
    }
    // Reads the outbox files and returns the first token found, or an empty string if none holds
    // one. Directory order is unspecified, so a test that causes several reset mails could get
    // either token.
    std::string ResetToken() {
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "outbox")) {
            std::ifstream in(entry.path());
            std::string mail((std::istreambuf_iterator<char>(in)), {});
            std::smatch match;
            if (std::regex_search(mail, match, std::regex("token=([A-Za-z0-9_-]+)"))) return match[1];
        }
        return "";
    }

    std::unique_ptr<TestStorage> storage_;
    std::filesystem::path dir_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
};

// Rows come back as fields joined by semicolons, here name, avatar and score, so the bodies can be
// compared as a whole.
TEST_P(ServerTest, AnswersTheGameFormPostsAsPlainText) {
    auto health = client_->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "ok");
    httplib::Params post = {{"table", "useKarvolin"}, {"idUser", "hash-a"}, {"name", "Ann"}, {"avatar", "Null"},
                            {"score", "42"}, {"country", "VN"}, {"win", "1"}, {"lose", "0"}, {"fail", "0"}};
    EXPECT_EQ(Form("/PostScoreKV.php", post)->body, "Done");
    EXPECT_EQ(Form("/GetScoreKV.php", {{"table", "useKarvolin"}, {"limit", "30"}})->body, "Ann;Null;42");
    EXPECT_EQ(Form("/GetScoreCountryKV.php", {{"table", "useKarvolin"}, {"limit", "30"}, {"country", "VN"}})->body,
              "Ann;Null;42");
    EXPECT_EQ(Form("/GetDataMultiplayerKV.php", {{"table", "useKarvolin"}, {"limit", "30"}})->body, "Ann;Null;1");
    std::string mission = Form("/GetMissions.php", {{"table", "MissionsTovrel"}})->body;
    // Five separators mean six fields; the content of the mission is left open.
    EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5) << mission;
    // Params is a multimap: without the erase, the request would carry both the old score and the
    // new one.
    post.erase("score");
    post.emplace("score", "1; DROP TABLE scores");
    auto refused = Form("/PostScoreKV.php", post);
    EXPECT_EQ(refused->status, 400);
    EXPECT_TRUE(refused->body.starts_with("bad request: score"));
    // The refused post must leave the stored score as it was, and the table must still be there.
    EXPECT_EQ(Form("/GetScoreKV.php", {{"table", "useKarvolin"}, {"limit", "30"}})->body, "Ann;Null;42");
    EXPECT_EQ(client_->Post("/Unknown.php", httplib::Params{})->status, 404);
}

TEST_P(ServerTest, ApiErrorsCarryACodeAndAMessage) {
    auto result = client_->Post("/api/login/custom-id", "{not json", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    json error = json::parse(result->body)["error"];
    EXPECT_EQ(error["code"], "InvalidRequest");
    EXPECT_FALSE(error["message"].get<std::string>().empty());
    // A call that needs a session answers 401 without a token, while an unknown call name below
    // answers 400, not 404 as an unknown page does.
    EXPECT_EQ(Api("inventory/get", json::object(), "", 401)["error"]["code"], "NotAuthenticated");
    EXPECT_EQ(Api("no/such-call", json::object(), "", 400)["error"]["code"], "InvalidRequest");
    // The body is 204800 bytes of spaces. time/get is called without a token elsewhere, so the
    // size is what gets this request refused.
    auto huge = client_->Post("/api/time/get", std::string(200 * 1024, ' '), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
}

// Walks a player through device login, charge, score, registration and password reset, and
// collects each credential in `secrets` as it appears. The log is searched for all of them at the
// end, so a step that yields a new credential must add it to the list.
TEST_P(ServerTest, AFullSessionLeavesNoSecretInTheLogAndStopsCleanly) {
    const std::string customId = "device-identifier-7f3a9c", password = "Secret-Pass-4242",
                      newPassword = "Renewed-Pass-9191";
    std::vector<std::string> secrets = {customId, password, newPassword};

    json device = Api("login/custom-id", {{"customId", customId}, {"createAccount", true}, {"getPlayerProfile", true}});
    std::string token = device["sessionToken"];
    secrets.push_back(token);
    // No name has been set yet, so the profile must leave the field out.
    EXPECT_FALSE(device["profile"].contains("displayName"));
    Api("display-name/update", {{"displayName", "Runner One"}}, token);
    Api("user-data/update", {{"data", {{"email", "runner@example.com"}}}}, token);
    json charged = Api("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token);
    // A new player starts with 5 GM here, so a charge of 1 leaves 4. The answer also carries the
    // ticket that the score update below hands in.
    EXPECT_EQ(charged["balance"], 4);
    secrets.push_back(charged["ticket"]);
    Api("statistics/update",
        {{"statistics", {{{"statisticName", "TestLeaderBoard"}, {"value", 777}, {"ticket", charged["ticket"]}}}}}, token);
    json board = Api("leaderboard/get", {{"statisticName", "TestLeaderBoard"}, {"startPosition", 0},
                                         {"maxResultsCount", 100}}, token);
    EXPECT_EQ(board["leaderboard"][0]["displayName"], "Runner One");
    EXPECT_TRUE(Api("time/get", json::object())["time"].get<std::string>().ends_with("Z"));

    json account = Api("register", {{"email", "runner@example.com"}, {"password", password},
                                    {"requireBothUsernameAndEmail", false}});
    secrets.push_back(account["sessionToken"]);
    // The failed login is deliberate: its 401 line is looked for in the log below.
    Api("login/email", {{"email", "runner@example.com"}, {"password", "wrong-password"}}, "", 401);
    Api("account/recovery", {{"email", "runner@example.com"}, {"titleId", "KARVOLIN"}});
    // The mail is read right after the recovery call returns, so this relies on the outbox file
    // being written before the answer is sent.
    std::string reset = ResetToken();
    ASSERT_FALSE(reset.empty());
    secrets.push_back(reset);
    Api("account/reset-password", {{"token", reset}, {"password", newPassword}});
    // Logging in with the new password proves that the reset took effect, and the inventory call
    // proves that the new session works.
    json again = Api("login/email", {{"email", "runner@example.com"}, {"password", newPassword}});
    secrets.push_back(again["sessionToken"]);
    Api("inventory/get", json::object(), again["sessionToken"]);

    // Stopping first makes the log complete, so lines written during shutdown are searched as
    // well.
    EXPECT_EQ(server_->Stop(), 0);
    std::string log = server_->Log();
    for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << "leaked: " << secret;
    // These lines must be present; otherwise an empty log would pass the search for secrets.
    EXPECT_NE(log.find("POST /api/account/reset-password 200"), std::string::npos);
    EXPECT_NE(log.find("POST /api/login/email 401"), std::string::npos);
    EXPECT_NE(log.find("karvolin-services stopped"), std::string::npos);
}

TEST_P(ServerTest, RecordsAndAccountsSurviveARestart) {
    httplib::Params post = {{"table", "useKarvolin"}, {"idUser", "hash-b"}, {"name", "Bo"}, {"avatar", "Null"},
                            {"score", "9"}, {"country", "US"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}};
    ASSERT_EQ(Form("/PostScoreKV.php", post)->body, "Done");
    std::string player = Api("login/custom-id", {{"customId", "dev-b"}, {"createAccount", true}})["playerId"];
    // The old process has to end before the next one starts: the assignment below builds the new
    // server before it destroys the old one, and two services cannot share one SQLite file.
    EXPECT_EQ(server_->Stop(), 0);
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--database", storage_->Target(), "--key-file", (dir_ / "key").string(), "--outbox", (dir_ / "outbox").string()});
    // The new process picks its own port, so the old client would talk to nobody.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    EXPECT_EQ(Form("/GetScoreKV.php", {{"table", "useKarvolin"}, {"limit", "30"}})->body, "Bo;Null;9");
    json login = Api("login/custom-id", {{"customId", "dev-b"}, {"createAccount", true}});
    // createAccount is set again, yet the same customId must find the existing player instead of
    // making a second one.
    EXPECT_EQ(login["playerId"], player);
    EXPECT_FALSE(login["newlyCreated"]);
}

// Two service processes on one database, as behind a load balancer: charges and score tickets
// sent to both at once.
TEST_P(ServerTest, TwoServicesOnOneDatabaseNeverOverdrawNorSpendATicketTwice) {
    // Two instances share PostgreSQL; on one SQLite file the second refuses to start (its lists
    // would diverge), which the lock tests cover.
    if (GetParam() != std::string("postgresql")) GTEST_SKIP() << "two instances serve one PostgreSQL only";
    // Many games a day and many charges at once, so charges of the two services overlap.
    constexpr int kGames = 100, kThreads = 16, kTries = 10;
    // Replaces the fixture's service with one that grants 100 GM. The old process ends only once
    // the new one is up, which is possible because PostgreSQL allows both at once.
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--database", storage_->Target(), "--key-file", (dir_ / "key").string(), "--threads", "16",
        "--tournament-window", "01-01..12-31", "--currency", "GM=" + std::to_string(kGames)});
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    // Uses the same database and key file as server_, because the one session token below is
    // presented to both ports.
    ServerProcess second({"--database", storage_->Target(), "--key-file", (dir_ / "key").string(), "--threads", "16",
                          "--tournament-window", "01-01..12-31", "--currency", "GM=" + std::to_string(kGames)});
    const std::string token = Api("login/custom-id", {{"customId", "shared-device"}, {"createAccount", true}})["sessionToken"];
    const int ports[] = {server_->Port(), second.Port()};
    // Opens a client per call, since many threads post at once. Status 0 stands for no HTTP
    // answer, and parsing is told not to throw, because an exception leaving a thread would end
    // the whole test program.
    auto post = [&](int port, const std::string& call, const json& body) {
        httplib::Client client("127.0.0.1", port);
        auto result = client.Post("/api/" + call, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
        return result ? std::make_pair(result->status, json::parse(result->body, nullptr, false))
                      : std::make_pair(0, json());
    };
    // Guards the tickets and both counters during the charges, and `others` in the second half.
    std::mutex mutex;
    std::vector<std::string> tickets;
    int refused = 0, failed = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTries; ++i) {
                // Even threads charge through server_, odd ones through the second service. 16
                // threads with 10 tries make 160 charges against a balance of 100, so 100 must
                // succeed and 60 must answer 409.
                auto [status, answer] = post(ports[t % 2], "currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}});
                // Locked only after the answer has arrived; holding it during the request would
                // run the charges one by one and defeat the test.
                std::lock_guard lock(mutex);
                if (status == 200) tickets.push_back(answer.value("ticket", ""));
                else if (status == 409) ++refused;
                else ++failed;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(tickets.size(), static_cast<size_t>(kGames));
    EXPECT_EQ(refused, kThreads * kTries - kGames);
    // A set drops duplicates, so its size of 100 shows that no ticket was issued twice.
    EXPECT_EQ(std::set<std::string>(tickets.begin(), tickets.end()).size(), static_cast<size_t>(kGames));
    // Asked at the second service, whose answer must include the charges made through the first.
    EXPECT_EQ(post(ports[1], "inventory/get", json::object()).second["virtualCurrency"]["GM"], 0);

    // Each ticket sent to both services at once, eight tickets at a time (no more connections than
    // the services serve together): exactly one of the two takes it.
    std::atomic<int> accepted{0}, spent{0};
    std::vector<std::string> others;
    // Each round takes 8 tickets to 2 ports, which is 16 threads. 100 tickets make 13 rounds, the
    // last with tickets 96 to 99 only.
    for (size_t first = 0; first < tickets.size(); first += kThreads / 2) {
        // The threads in the list were joined before this point; clearing one that is still
        // joinable would terminate the program.
        threads.clear();
        for (size_t i = first; i < std::min(tickets.size(), first + kThreads / 2); ++i) {
            for (int port : ports) {
                // i and port are captured by value because the loops move on while the threads
                // run.
                threads.emplace_back([&, i, port] {
                    json body = {{"statistics", {{{"statisticName", "TestLeaderBoard"}, {"value", 100 + static_cast<int>(i)},
                                                 {"ticket", tickets[i]}}}}};
                    auto [status, answer] = post(port, "statistics/update", body);
                    if (status == 200) ++accepted;
                    else if (status == 403 && answer["error"]["code"] == "InvalidTicket") ++spent;
                    else {
                        std::lock_guard lock(mutex);
                        others.push_back(std::to_string(status) + " " + answer.dump());
                    }
                });
            }
        }
        for (auto& thread : threads) thread.join();
    }
    // 200 requests in all: 100 accepted, and 100 refused with InvalidTicket. Any other answer
    // lands in `others` and fails the test with its text.
    EXPECT_EQ(accepted, kGames);
    EXPECT_EQ(spent, kGames);
    EXPECT_TRUE(others.empty()) << others.size() << " other answers, the first: " << (others.empty() ? "" : others[0]);
}

// The options exactly as an operator types them in a shell.
TEST(ServicesCommandLine, CurrencyAndStatisticOptionsTakeTheDocumentedForm) {
    const std::string db = (std::filesystem::temp_directory_path() / ("kvs-cli-" + Secrets::RandomId() + ".db")).string();
    const std::string key = db + ".key";
    {
        // The inner block ends this process before the refused command lines below use the same
        // database path.
        ServerProcess typed({"--database", db, "--key-file", key, "--currency", "GM=2", "--statistic", "Coins=sum",
                             "--tournament-window", "10-28..11-03"});
        httplib::Client client("127.0.0.1", typed.Port());
        auto login = client.Post("/api/login/custom-id", json{{"customId", "cli"}, {"createAccount", true}}.dump(),
                                 "application/json");
        ASSERT_TRUE(login);
        const std::string token = json::parse(login->body)["sessionToken"];
        auto inventory = client.Post("/api/inventory/get", {{"Authorization", "Bearer " + token}}, "{}", "application/json");
        ASSERT_TRUE(inventory);
        // Compares the whole object, so an additional currency would fail the test just as a wrong
        // amount would.
        EXPECT_EQ(json::parse(inventory->body)["virtualCurrency"], (json{{"GM", 2}}));
        EXPECT_EQ(typed.Stop(), 0);
    }
    struct Refused { const char* arguments; const char* message; };
    // Each entry must be refused with its message: no amount, an amount that is no number, an
    // empty code, an unknown rule, and a date that does not exist, as November has 30 days.
    const Refused refused[] = {
        {"--currency GM", "--currency takes CODE=AMOUNT"},
        {"--currency GM=lots", "--currency takes CODE=AMOUNT"},
        {"--currency =5", "--currency takes CODE=AMOUNT"},
        {"--statistic Coins=most", "--statistic takes NAME=best"},
        {"--tournament-window 10-28..11-31", "--tournament-window takes MM-DD..MM-DD"},
    };
    for (const Refused& r : refused) {
        // popen reads standard output only, so 2>&1 brings the error message into the same pipe.
        const std::string line = std::string(KARVOLIN_SERVICES_BINARY) + " --listen 127.0.0.1:0 --database " + db +
                                 " --key-file " + key + " " + r.arguments + " 2>&1";
        FILE* shell = popen(line.c_str(), "r");
        ASSERT_TRUE(shell);
        std::string output;
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, shell)) output.append(chunk, n);
        // pclose returns the status of the shell, which passes on the exit status of the program
        // it ran.
        const int status = pclose(shell);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << r.arguments << ": " << output;
        EXPECT_NE(output.find(r.message), std::string::npos) << r.arguments << ": " << output;
    }
    std::filesystem::remove(db);
    std::filesystem::remove(key);
}

// Runs each ServerTest once per storage kind; StorageName puts the kind into the test's name.
INSTANTIATE_TEST_SUITE_P(Storages, ServerTest, testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace kv::services::test
