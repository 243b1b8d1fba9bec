// What an operator relies on, against the real program: its files private and beside the
// database, one instance per SQLite file, and a health check that tells when storage is gone.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "services/backend/Secrets.h"
#include "tests/services/LoopbackForwarder.h"
#include "tests/services/ServerProcess.h"

// Drives the real program as its operator would and judges it by exit status, file modes, HTTP
// answers and log. One test runs the service on an SQLite file and starts a second one on the same
// file, which must refuse. The other puts a forwarder between the service and PostgreSQL, cuts it
// and restores it, and follows the health check through both changes. That test needs a database
// URL from the environment and is skipped without one.
extern char** environ;

namespace kv::services::test {
namespace {

namespace fs = std::filesystem;

// A missing file gives 0, which differs from every mode the tests expect. The mask drops the file
// type and keeps the permission bits.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Runs the program to its end (at most timeoutMs) and answers its exit status and standard error.
int RunToExit(const std::vector<std::string>& arguments, std::string* errors, int timeoutMs = 10000) {
    fs::path log = fs::temp_directory_path() / ("kvs-run-" + Secrets::RandomId());
    const pid_t pid = SpawnService(arguments, log.string());
    if (pid < 0) return -1;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With WNOHANG the call returns 0 as long as the program is running, so the loop can watch the
    // deadline between its 20 ms naps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A killed child still has to be collected, or it would remain as a zombie. The -1 set
            // afterwards marks the timeout for the return below.
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(log);
    errors->assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(log);
    // A timeout and a death by signal both give -1, so neither can pass for a real exit status.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OperatorTest : public testing::Test {
protected:
    // The database goes into a subfolder, and the files expected beside it are looked for there.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kvs-operator-" + Secrets::RandomId());
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(OperatorTest, FilesAreCreatedPrivateBesideTheDatabaseAndASecondInstanceRefusesToStart) {
    const fs::path database = dir_ / "data" / "scores.db";
    auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", database.string()});
    httplib::Client client("127.0.0.1", server->Port());
    auto registered = client.Post("/api/register", R"({"email":"op@example.com","password":"long password 1"})",
                                  "application/json");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 200) << registered->body;
    // Asks recovery for the account registered above, which leaves the single mail that is counted
    // in the outbox later.
    auto recovery = client.Post("/api/account/recovery", R"({"email":"op@example.com","titleId":"KARVOLIN"})",
                                "application/json");
    ASSERT_TRUE(recovery);
    ASSERT_EQ(recovery->status, 200) << recovery->body;

    std::string errors;
    // Port 0 gives the second instance a free port of its own, so the database is the only thing
    // the two can collide over.
    EXPECT_EQ(RunToExit({"--listen", "127.0.0.1:0", "--database", database.string()}, &errors), 1);
    EXPECT_NE(errors.find("another karvolin-services"), std::string::npos) << errors;
    EXPECT_NE(errors.find(database.string()), std::string::npos) << errors;

    // Only the database was named on the command line; the key and the lock file are created
    // beside it by the service itself.
    for (const fs::path& file : std::vector<fs::path>{database, dir_ / "data" / "karvolin-services.key",
                                                     fs::path(database.string() + ".lock")}) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(Mode(file), 0600u) << file;
    }
    ASSERT_TRUE(fs::is_directory(dir_ / "data" / "outbox"));
    EXPECT_EQ(Mode(dir_ / "data" / "outbox"), 0700u);
    int mails = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "data" / "outbox")) {
        ++mails;
        EXPECT_EQ(Mode(entry.path()), 0600u) << entry.path();
    }
    EXPECT_EQ(mails, 1);

    // Once the first one has stopped, the file is free again.
    EXPECT_EQ(server->Stop(), 0);
    // The first process object is gone before the next one starts on the same file.
    server.reset();
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", database.string()});
    EXPECT_EQ(httplib::Client("127.0.0.1", server->Port()).Get("/healthz")->status, 200);
}

TEST_F(OperatorTest, HealthAnswers503WhileStorageIsUnreachableAndRecovers) {
    const char* url = std::getenv("KARVOLIN_TEST_PG_URL");
    if (!url || !*url) GTEST_SKIP() << "KARVOLIN_TEST_PG_URL is not set: PostgreSQL case skipped (scripts/test starts a server)";
    std::smatch match;
    std::string text = url;
    // Splits the URL around the port, so that only the port is exchanged for the forwarder's,
    // while credentials, host and database name stay as they were.
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(^(postgres(?:ql)?://[^@]*@127\.0\.0\.1:)(\d+)(/.*)$)")))
        << text;
    const int pgPort = std::stoi(match[2]);
    auto forwarder = std::make_unique<LoopbackForwarder>(pgPort);
    const int port = forwarder->Port();
    // Port 0 would mean that the forwarder could not listen.
    ASSERT_GT(port, 0);
    const std::string through = std::string(match[1]) + std::to_string(port) + std::string(match[3]);
    ServerProcess server({"--database", through, "--key-file", (dir_ / "key").string()});
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10);
    ASSERT_EQ(client.Get("/healthz")->status, 200);

    forwarder->Cut();  // storage gone
    auto down = client.Get("/healthz");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    auto metrics = client.Get("/metrics");
    ASSERT_TRUE(metrics);
    // The counter must no longer read 0: the failed health check has to be counted as a storage
    // error.
    EXPECT_EQ(metrics->body.find("karvolin_storage_errors_total 0\n"), std::string::npos) << metrics->body;

    forwarder->Restore();  // and back
    int status = 0;
    // Recovery may take a moment, so health is asked up to 50 times, 100 ms apart after each
    // failure. No answer counts as 0 and is tried again.
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
        auto result = client.Get("/healthz");
        status = result ? result->status : 0;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server.Stop(), 0);
    std::string log = server.Log();
    EXPECT_NE(log.find("health: storage unreachable"), std::string::npos) << log;
}

}  // namespace
}  // namespace kv::services::test
