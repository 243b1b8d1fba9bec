// The whole program against clients that try to exhaust it: oversized heads and bodies (chunked
// too), connections trickled or left idle, floods from one address, a stop with slow clients
// still connected. Each case checks that the service refuses the abuse and still serves others.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "services/backend/Secrets.h"
#include "tests/services/RawClient.h"
#include "tests/services/ServerProcess.h"

namespace kv::services::test {
namespace {

// Runs the real service as a child process on a throwaway database and attacks it through raw
// sockets, while an ordinary HTTP client checks that others are still served. A test calls Start
// first, because Port, HealthStatus and every client need server_ to be set. Verdicts come from
// outside the process: the answers on the wire, the counters under /metrics, the log, the thread
// count and the result of stopping. Limits a test depends on are passed to Start as command-line
// arguments.
class HostileClientTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("kvs-hostile-" + Secrets::RandomId());
        std::filesystem::create_directories(dir_);
    }
    // The process object goes first, because its database lies in the directory that is removed
    // next.
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The new process is built before the assignment destroys an old one, and both would open the
    // same services.db. A test that starts the service repeatedly therefore resets server_ between
    // rounds.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {"--database", (dir_ / "services.db").string(), "--threads", "8"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ServerProcess>(arguments);
    }
    int Port() const { return server_->Port(); }
    // Uses a new connection for each call, so it measures what a newcomer experiences. A failed
    // connection or a timeout gives 0, which no HTTP status can equal.
    int HealthStatus(int timeoutSeconds = 5) {
        httplib::Client client("127.0.0.1", Port());
        client.set_connection_timeout(timeoutSeconds);
        client.set_read_timeout(timeoutSeconds);
        auto result = client.Get("/healthz");
        return result ? result->status : 0;
    }

    std::filesystem::path dir_;
    std::unique_ptr<ServerProcess> server_;
};

// Builds a chunked body of total spaces, with the remainder in the last piece: 204800 bytes in
// chunks of 7 are 29257 full chunks and one chunk of 1 byte. A total of 0 gives just the closing
// chunk. The chunk size must be above 0, or total would never shrink and the loop would not end.
std::string Chunked(size_t total, size_t chunk) {
    std::string out;
    while (total > 0) {
        size_t size = std::min(total, chunk);
        char line[32];
        // Chunk sizes are hexadecimal on the wire, so 8192 is announced as 2000.
        std::snprintf(line, sizeof line, "%zx\r\n", size);
        out += line + std::string(size, ' ') + "\r\n";
        total -= size;
    }
    return out + "0\r\n\r\n";
}

TEST_F(HostileClientTest, OversizedRequestsAreRefusedWithTheirStatusAndTheServiceStaysUp) {
    Start();
    std::string manyHeaders, bigHeaders;
    // The two fillers press on different limits. These hundred short fields come to only about 1.6
    // KB, so it is their number that is refused, while the four fields below carry 5000 bytes each
    // and are refused for their size.
    for (int i = 0; i < 100; ++i) manyHeaders += "X-Filler-" + std::to_string(i) + ": x\r\n";
    for (int i = 0; i < 4; ++i) bigHeaders += "X-Big-" + std::to_string(i) + ": " + std::string(5000, 'y') + "\r\n";
    const std::string post = "POST /api/time/get HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    // The announced gigabyte is hexadecimal 40000000 followed by only 1000 bytes, so its 413 has
    // to come from the announcement and not from counting what arrived. The 7-byte chunks show
    // that the limit applies to the sum of the chunks, however small each one is. The rows
    // expecting 200 guard against refusing ordinary small requests along with the large ones.
    const Case cases[] = {
        {"a hundred headers", "GET /healthz HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", 431},
        {"20 KB of headers", "GET /healthz HTTP/1.1\r\nHost: x\r\n" + bigHeaders + "\r\n", 431},
        {"a 12 KB request line", "GET /" + std::string(12000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"100 KB with a length", post + "Content-Length: 102400\r\n\r\n" + std::string(102400, ' '), 413},
        {"200 KB chunked", post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(200 * 1024, 8192), 413},
        {"200 KB in tiny chunks", post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(200 * 1024, 7), 413},
        {"a chunk announcing 1 GB", post + "Transfer-Encoding: chunked\r\n\r\n40000000\r\n" + std::string(1000, ' '),
         413},
        {"a small chunked body", post + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 200},
        {"a small body with a length", post + "Content-Length: 2\r\n\r\n{}", 200},
        {"a post without a body", post + "\r\n", 200},
        {"a 9 KB score form", "POST /GetScoreKV.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: 9000\r\n\r\ntable=useKarvolin&limit=5&x=" + std::string(9000 - 27, 'a'), 413},
    };
    for (const Case& c : cases) {
        // Each case has its own connection, since a refusal is expected to close it.
        RawClient client(Port());
        ASSERT_TRUE(client.Connected()) << c.name;
        // The result is not checked: the service may refuse and close before the last bytes of a
        // large request have gone out.
        client.Send(c.request);
        std::string answer = client.Read(5000);
        EXPECT_EQ(RawClient::Status(answer), c.status) << c.name << ": " << answer.substr(0, 200);
        // The whole 9 KB form was read, so that connection may stay; every other refusal closes it.
        if (c.status != 200 && c.request.find("/GetScoreKV.php") == std::string::npos) {
            EXPECT_TRUE(client.ClosedByPeer(3000)) << c.name << " left the connection open";
        }
    }
    // Asked after all the cases on a fresh connection, so it shows that none of them brought the
    // service down.
    EXPECT_EQ(HealthStatus(), 200);
    // The JSON API keeps its error shape for refusals of the HTTP front.
    RawClient client(Port());
    client.Send(post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(100 * 1024, 4096));
    std::string answer = client.Read(5000);
    EXPECT_NE(answer.find(R"({"error":{"code":"PayloadTooLarge")"), std::string::npos) << answer;
}

TEST_F(HostileClientTest, TheListenBacklogIsTheSystemMaximum) {
    Start();
    // Stays 0 when the file cannot be opened, and the test is then skipped rather than failed.
    int system = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> system;
    if (system <= 0 || !std::filesystem::exists("/usr/bin/ss")) GTEST_SKIP() << "no somaxconn or ss to read it";
    // The options leave out the heading and list listening TCP sockets with numeric ports. The
    // filter on the source port narrows the list to this service, so reading one line is enough.
    std::string command = "/usr/bin/ss -Hltn 'sport = :" + std::to_string(Port()) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {};
    std::string text = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    // State, Recv-Q, Send-Q (the backlog of a listening socket), local address, peer.
    std::smatch match;
    // Skips the first number after LISTEN and captures the second: a line starting "LISTEN 0 4096"
    // yields 4096.
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(LISTEN\s+\d+\s+(\d+))"))) << text;
    EXPECT_EQ(std::stoi(match[1]), system);
}

// Trickles one byte of an endless request head to every connection each round.
void Trickle(std::vector<std::unique_ptr<RawClient>>& clients, size_t round) {
    const std::string head = "POST /api/time/get HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    // The round picks the byte, so callers must count rounds upward from 0 on the same connections
    // to send a proper head. The head is 46 bytes long; from round 46 on, each z lengthens the
    // X-Slow value, and the blank line that would complete the head is not sent. Send results are
    // ignored because the service may already have cut a connection.
    for (auto& client : clients) client->Send(round < head.size() ? head.substr(round, 1) : std::string("z"));
}

TEST_F(HostileClientTest, SlowAndIdleClientsNeitherStarveAFreshClientNorHoldUpTheStop) {
    // All clients here share the loopback address, so the cap per address is raised well above
    // their number. Otherwise refused connections would hide what the timeout does.
    Start({"--request-timeout", "3", "--max-connections-per-address", "1000"});
    std::vector<std::unique_ptr<RawClient>> slow, idle;
    for (int i = 0; i < 64; ++i) slow.push_back(std::make_unique<RawClient>(Port()));
    // Each idle client completes one request and then keeps its connection open. With 64 slow and
    // 65 idle connections against 8 threads, a service that tied up a thread per connection would
    // have none left for the health checks.
    for (int i = 0; i < 65; ++i) {
        idle.push_back(std::make_unique<RawClient>(Port()));
        idle.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_EQ(RawClient::Status(idle.back()->Read(5000)), 200) << "idle client " << i;
    }
    // These six rounds wait 1.5 s in all, half of the 3 s request timeout, so the slow requests
    // are normally still pending while health is checked. The next loop adds 14 rounds, or 3.5 s,
    // which takes the total past the deadline. Since a byte arrives in every round, the cut must
    // depend on the age of the request and not on the gap between bytes.
    for (size_t round = 0; round < 6; ++round) {
        Trickle(slow, round);
        EXPECT_EQ(HealthStatus(), 200) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // Past the request deadline every trickled request has been cut off.
    for (size_t round = 6; round < 20; ++round) {
        Trickle(slow, round);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    int cut = 0;
    for (auto& client : slow) cut += client->ClosedByPeer(100) ? 1 : 0;
    EXPECT_EQ(cut, 64);
    httplib::Client metrics("127.0.0.1", Port());
    auto text = metrics.Get("/metrics");
    ASSERT_TRUE(text);
    // The newline after 64 makes the match exact, so 640 would not pass. It also shows that the 65
    // idle connections were not counted as request timeouts.
    EXPECT_NE(text->body.find("karvolin_http_refusals_total{reason=\"timeout\"} 64\n"), std::string::npos) << text->body;

    // A stop with 64 new slow clients mid-request and the idle ones still connected ends in time.
    std::vector<std::unique_ptr<RawClient>> more;
    for (int i = 0; i < 64; ++i) more.push_back(std::make_unique<RawClient>(Port()));
    // One byte is enough to have a request under way on each new connection when the stop arrives.
    Trickle(more, 0);
    EXPECT_EQ(HealthStatus(), 200);
    EXPECT_EQ(server_->StopWithin(5000), 0);
    EXPECT_NE(server_->Log().find("karvolin-services stopped"), std::string::npos);
}

// The statuses of the answers on one connection, in order, until count of them arrived.
std::vector<int> Statuses(RawClient& client, size_t count) {
    std::string got;
    std::vector<int> statuses;
    for (int attempt = 0; attempt < 20 && statuses.size() < count; ++attempt) {
        got += client.Read(500);
        // Everything received so far is scanned again after each read, because a status line may
        // be split between two reads and would be missed if each piece were searched alone.
        statuses.clear();
        for (size_t at = got.find("HTTP/1.1 "); at != std::string::npos; at = got.find("HTTP/1.1 ", at + 1))
            statuses.push_back(RawClient::Status(got.substr(at)));
    }
    return statuses;
}

TEST_F(HostileClientTest, RequestsSplitAcrossSendsOrSentTogetherAreEachAnsweredInTurn) {
    Start();
    const std::string health = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post = "POST /api/time/get HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // sent apart, a moment between them
        std::vector<int> statuses;
    };
    // The cuts fall at awkward places: inside a header name, between the bytes of the body, and
    // between the carriage return and line feed that end a chunk or its size line. Where a second
    // request shares a send with the end of the first, the service must keep the bytes left over
    // and answer them too.
    const Case cases[] = {
        {"two requests in one send", {health + health}, {200, 200}},
        {"a head cut inside a header", {"GET /healthz HTTP/1.1\r\nHo", "st: x\r\n", "\r\n"}, {200}},
        {"a body in pieces", {post + "Content-Length: 2\r\n\r\n", "{", "}"}, {200}},
        {"a body and the next request in one send", {post + "Content-Length: 2\r\n\r\n{}" + health}, {200, 200}},
        {"a chunked body in pieces, then another request",
         {post + "Transfer-Encoding: chunked\r\n\r\n1\r\n{\r", "\n1\r\n}\r\n0\r", "\n\r\n" + health},
         {200, 200}},
        // The parser answers the bad line and then the blank line after it, each with 400.
        {"a bad request line between good ones", {health + "NONSENSE\r\n\r\n" + health}, {200, 400, 400, 200}},
    };
    for (const Case& c : cases) {
        RawClient client(Port());
        for (const std::string& piece : c.pieces) {
            ASSERT_TRUE(client.Send(piece)) << c.name;
            // The pause makes it likely that the service reads the pieces separately; without it
            // the kernel could hand them over joined, and nothing would be split.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        // Comparing the vectors checks both the number of answers and their order.
        EXPECT_EQ(Statuses(client, c.statuses.size()), c.statuses) << c.name;
    }
}

// The number of threads of a running process, as the kernel counts them.
int ThreadsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The line holds the label, white space and the number. Dropping the 8 characters of the label
    // is enough, since stoi skips leading white space. If the file or the line is missing, the
    // answer is -1, which the caller's check for a positive count rejects.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

TEST_F(HostileClientTest, IdleAndTricklingConnectionsHoldNoThread) {
    // The caps leave room for a thousand connections from one address, and the 60 s timeouts are
    // meant to keep the service from closing them during the count.
    Start({"--max-connections", "2000", "--max-connections-per-address", "2000", "--request-timeout", "60",
           "--keep-alive-timeout", "60"});
    ASSERT_EQ(HealthStatus(), 200);
    // Taken after a health request was answered, so the threads the service needs for normal work
    // are already part of the base.
    const int base = ThreadsOf(server_->Pid());
    ASSERT_GT(base, 0);
    std::vector<std::unique_ptr<RawClient>> idle, slow;
    for (int i = 0; i < 500; ++i) {
        idle.push_back(std::make_unique<RawClient>(Port()));
        idle.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_EQ(RawClient::Status(idle.back()->Read(5000)), 200) << "idle client " << i;
    }
    for (int i = 0; i < 500; ++i) {
        slow.push_back(std::make_unique<RawClient>(Port()));
        ASSERT_TRUE(slow.back()->Connected()) << "slow client " << i;
    }
    // The highest count over the rounds is compared, sampled while all the connections are held.
    // The margin of 4 allows for a few helper threads, whereas one thread per connection would add
    // about a thousand.
    int peak = 0;
    for (size_t round = 0; round < 4; ++round) {
        Trickle(slow, round);
        EXPECT_EQ(HealthStatus(), 200) << "round " << round;
        peak = std::max(peak, ThreadsOf(server_->Pid()));
    }
    // A thousand waiting connections: the pool of 8 and the loop, not a thread each.
    EXPECT_LE(peak, base + 4) << "threads before " << base;
    int open = 0;
    // Confirms that the slow connections are really still open. Had the service dropped them, a
    // low thread count would prove nothing.
    for (auto& client : slow) open += client->ClosedByPeer(1) ? 0 : 1;
    EXPECT_EQ(open, 500);
    // The idle ones are still served on their kept-alive connections.
    for (size_t i = 0; i < idle.size(); i += 50) {
        // Every fiftieth connection is tried, ten in all, as a sample of the 500.
        ASSERT_TRUE(idle[i]->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")) << "idle client " << i;
        EXPECT_EQ(RawClient::Status(idle[i]->Read(5000)), 200) << "idle client " << i;
    }
    EXPECT_EQ(server_->StopWithin(5000), 0);
}

TEST_F(HostileClientTest, ConnectionsPastTheCapsAreAnswered503AndOthersStillServed) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"per address", {"--max-connections-per-address", "4"}, "address-connections"},
        {"in total", {"--max-connections", "4"}, "connections"},
    };
    for (const Case& c : cases) {
        Start(c.arguments);
        std::vector<std::unique_ptr<RawClient>> held;
        // Waiting for each answer makes sure that all four connections are established and counted
        // before the fifth one arrives.
        for (int i = 0; i < 4; ++i) {
            held.push_back(std::make_unique<RawClient>(Port()));
            held.back()->Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
            ASSERT_EQ(RawClient::Status(held.back()->Read(5000)), 200) << c.name;
        }
        // This client sends nothing, so the 503 must be a response to the connection itself and
        // not to a request.
        RawClient extra(Port());
        EXPECT_EQ(RawClient::Status(extra.Read(5000)), 503) << c.name;
        // Lets go of two of the four, leaving room under the cap for the health check.
        held.resize(2);
        bool servedAgain = false;
        for (int attempt = 0; attempt < 50 && !servedAgain; ++attempt) {
            // The service may notice the closed connections slightly late, so up to 50 tries are
            // made, 20 ms apart.
            servedAgain = HealthStatus() == 200;
            if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(servedAgain) << c.name;
        // Closed connections are released a moment later, so a retry may meet the cap once more.
        std::string metrics;
        for (int attempt = 0; attempt < 50 && metrics.empty(); ++attempt) {
            httplib::Client client("127.0.0.1", Port());
            auto result = client.Get("/metrics");
            // Only a 200 is kept, because the body of a 503 would also end the loop and then fail
            // the search below.
            if (result && result->status == 200) metrics = result->body;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::smatch match;
        // The opening quote is part of the pattern, so the reason "connections" does not match the
        // counter for "address-connections".
        ASSERT_TRUE(std::regex_search(metrics, match,
                                      std::regex(std::string("karvolin_http_refusals_total\\{reason=\"") + c.reason +
                                                 "\"\\} (\\d+)")))
            << c.name << "\n" << metrics;
        // A lower bound, since the retries above may have been refused and counted as well.
        EXPECT_GE(std::stoi(match[1]), 1) << c.name;
        // Ends this instance before the next case starts one on the same database.
        server_.reset();
    }
}

TEST_F(HostileClientTest, OnlyATrustedProxyNamesTheClientAddress) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* logged;
    };
    // Both cases send the same header. Without a trusted proxy it is ignored and the address of
    // the connection is logged. With one, the last entry counts, because that is the one the
    // nearest proxy appends, while earlier entries can be made up by the client.
    const Case cases[] = {
        {"untrusted peer", {}, "127.0.0.1 GET /healthz 200"},
        {"trusted proxy", {"--trusted-proxy", "127.0.0.1"}, "198.51.100.7 GET /healthz 200"},
    };
    for (const Case& c : cases) {
        Start(c.arguments);
        httplib::Client client("127.0.0.1", Port());
        auto result = client.Get("/healthz", {{"X-Forwarded-For", "203.0.113.1, 198.51.100.7"}});
        ASSERT_TRUE(result);
        EXPECT_EQ(server_->Stop(), 0);
        std::string log = server_->Log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        server_.reset();
    }
}

TEST_F(HostileClientTest, EveryLogLineIsStampedAndRefusalsNameTheirClient) {
    Start();
    RawClient client(Port());
    std::string headers;
    for (int i = 0; i < 100; ++i) headers += "X-" + std::to_string(i) + ": x\r\n";
    client.Send("GET /healthz HTTP/1.1\r\n" + headers + "\r\n");
    EXPECT_EQ(RawClient::Status(client.Read(5000)), 431);
    EXPECT_EQ(HealthStatus(), 200);
    httplib::Client metrics("127.0.0.1", Port());
    // The refused request appears twice, as a refusal for its headers and as a request to /healthz
    // with status 431. The open connections are matched by name only, because their number varies.
    const char* const kExpected[] = {"karvolin_http_requests_total{route=\"/healthz\",status=\"200\"} 1",
                                     "karvolin_http_refusals_total{reason=\"headers\"} 1",
                                     "karvolin_http_requests_total{route=\"/healthz\",status=\"431\"} 1",
                                     "karvolin_http_open_connections ", "karvolin_storage_errors_total 0",
                                     "karvolin_log_lines_dropped_total 0"};
    // A request is counted just after its answer is written, so a client that has read the answer
    // may ask before the count is in: ask again for a moment.
    std::string body;
    for (int attempt = 0; attempt < 40; ++attempt) {
        auto text = metrics.Get("/metrics");
        ASSERT_TRUE(text);
        body = text->body;
        // Stops as soon as every line is present. The checks after the loop repeat the search one
        // by one, so a failure names the line that is missing.
        if (std::all_of(std::begin(kExpected), std::end(kExpected),
                        [&](const char* e) { return body.find(e) != std::string::npos; }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const char* expected : kExpected) EXPECT_NE(body.find(expected), std::string::npos) << expected << "\n" << body;
    EXPECT_EQ(server_->Stop(), 0);
    std::istringstream log(server_->Log());
    const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z .+)");
    // Picks out the request lines by their ending: client, method, path, status and duration. A
    // dash is accepted as the method. Other log lines are checked for their time stamp only.
    const std::regex request(R"(Z (\S+) (GET|POST|-) (\S+) (\d{3}) \d+\.\dms$)");
    int requests = 0;
    for (std::string line; std::getline(log, line);) {
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
        std::smatch match;
        if (!std::regex_search(line, match, request)) continue;
        ++requests;
        EXPECT_EQ(match[1], "127.0.0.1") << line;
    }
    // The three are the refused request, the health check and at least one fetch of the metrics.
    EXPECT_GE(requests, 3);
}

}  // namespace
}  // namespace kv::services::test
