// Latency of a fresh client's /healthz and world list while many connections are held open against the service:
// half trickle an endless request head one byte a second, half are keep-alive clients that ask
// again every 3 s.
//   services_slow_clients_bench PORT [HELD=1000] [SAMPLES=300]
// Prints p50, p99 and the worst of connect + request + answer, and how many samples failed, then
// holds the connections 10 s longer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Sends a request and reads until the answer's head has arrived; false on failure or time-out.
bool Ask(int fd, const std::string& request, int timeoutMs) {
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
    std::string got;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[1024];
    while (got.find("\r\n\r\n") == std::string::npos) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        pollfd entry{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&entry, 1, left) <= 0) return false;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got.rfind("HTTP/1.1 200", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PORT [HELD=1000] [SAMPLES=300]\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int held = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 300;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::string health = "GET /healthz HTTP/1.1\r\nHost: bench\r\n\r\n";
    const std::string head = "POST /api/time/get HTTP/1.1\r\nHost: bench\r\nX-Slow: ";
    std::vector<int> slow, idle;
    for (int i = 0; i < held; ++i) {
        int fd = Connect(port);
        if (fd < 0) continue;
        ::send(fd, head.data(), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        (i % 2 == 0 ? slow : idle).push_back(fd);
        if (i % 2 == 1) ::send(fd, health.data(), health.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    std::printf("held: %zu trickling, %zu keep-alive\n", slow.size(), idle.size());
    // Slow ones get one more byte of an endless head every second; keep-alive ones ask again every
    // 3 s, within the keep-alive time, and their answers are read and dropped.
    std::atomic<bool> holding{true};
    std::thread keeper([&] {
        size_t round = 1;
        char sink[4096];
        while (holding) {
            char byte = round < head.size() ? head[round] : 'z';
            for (int fd : slow) ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            for (int fd : idle) {
                while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
                }
                if (round % 3 == 0) ::send(fd, health.data(), health.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            ++round;
            for (int i = 0; i < 10 && holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Fresh clients alternate between /healthz and the world list, each measured on its own.
    const std::string form = "table=useKarvolin&limit=30";
    const std::string list = "POST /GetScoreKV.php HTTP/1.1\r\nHost: bench\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(form.size()) + "\r\n\r\n" + form;
    struct Kind {
        const char* name;
        const std::string* request;
        std::vector<double> latencies;
        int failed = 0;
    };
    Kind kinds[] = {{"/healthz", &health, {}, 0}, {"world list", &list, {}, 0}};
    for (int i = 0; i < samples; ++i) {
        Kind& kind = kinds[i % 2];
        auto start = Clock::now();
        int fd = Connect(port);
        bool ok = fd >= 0 && Ask(fd, *kind.request, 5000);
        if (fd >= 0) ::close(fd);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ok) kind.latencies.push_back(ms);
        else ++kind.failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (Kind& kind : kinds) {
        auto& latencies = kind.latencies;
        std::sort(latencies.begin(), latencies.end());
        auto at = [&](double q) {
            return latencies.empty() ? 0.0
                                     : latencies[std::min(latencies.size() - 1, static_cast<size_t>(q * latencies.size()))];
        };
        std::printf("fresh %s: %zu answered, %d failed; p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", kind.name,
                    latencies.size(), kind.failed, at(0.5), at(0.99), latencies.empty() ? 0.0 : latencies.back());
    }
    // The connections stay a while, so the service can be stopped with them still open.
    std::printf("holding the connections for 10 s\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    holding = false;
    keeper.join();
    for (int fd : slow) ::close(fd);
    for (int fd : idle) ::close(fd);
    return 0;
}
