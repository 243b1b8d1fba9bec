// A TCP forwarder on a loopback port to another loopback port, which a test can cut and restore:
// the service's storage becomes unreachable and comes back without touching the storage itself.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::services::test {

// Relays bytes in both directions between accepted clients and the target port, all on one
// background thread that polls every socket. That thread alone owns the forwarded pairs, so they
// need no lock; the caller steers it only through two atomic flags, read as the loop goes round.
// The constructor listens before it starts the thread, so the port can be used at once. If
// listening fails, no thread runs and Port stays 0, which callers should check.
class LoopbackForwarder {
public:
    // Listens on a free port and forwards each connection to targetPort.
    explicit LoopbackForwarder(int targetPort) : target_(targetPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = Loopback(0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackForwarder() {
        // The thread must have ended before the listener is closed, since it polls and accepts on
        // that descriptor.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    int Port() const { return port_; }
    // Cut: every forwarded connection is closed and new ones are closed at once. Restore undoes it.
    void Cut() { cut_ = true; }
    // Connections that were cut stay closed; clients have to connect again.
    void Restore() { cut_ = false; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void Run() {
        std::vector<std::pair<int, int>> pairs;
        char buffer[16384];
        while (!stop_) {
            if (cut_) {
                for (auto [a, b] : pairs) {
                    ::close(a);
                    ::close(b);
                }
                pairs.clear();
            }
            // The listener has slot 0 and pair i has slots 1 + 2i and 2 + 2i, so pair 2 is found
            // at 5 and 6. The list is rebuilt each round to match pairs.
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (auto [a, b] : pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            // The 50 ms limit is how long a changed flag can go unnoticed while no traffic
            // arrives.
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                int client = ::accept(listener_, nullptr, nullptr);
                int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address = Loopback(target_);
                if (client >= 0 && !cut_ && ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    pairs.emplace_back(client, upstream);
                } else {
                    if (client >= 0) ::close(client);
                    ::close(upstream);
                }
                // A pair added just now has no slot in fds, so the list must be rebuilt before the
                // pairs are walked.
                continue;
            }
            for (size_t i = 0; i < pairs.size(); ++i) {
                bool closed = false;
                for (int side = 0; side < 2 && !closed; ++side) {
                    if (!(fds[1 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    int from = side == 0 ? pairs[i].first : pairs[i].second;
                    int to = side == 0 ? pairs[i].second : pairs[i].first;
                    ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
                    // End of stream, an error or a partial send all end the pair. MSG_NOSIGNAL
                    // turns a write to a closed peer into an error instead of a signal that would
                    // kill the test.
                    closed = got <= 0 || ::send(to, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got;
                }
                if (closed) {
                    ::close(pairs[i].first);
                    ::close(pairs[i].second);
                    // Erasing shifts the later pairs away from their slots, so the walk stops here
                    // and they get their turn in the next round.
                    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
        for (auto [a, b] : pairs) {
            ::close(a);
            ::close(b);
        }
    }

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, cut_{false};
    std::thread thread_;
};

}  // namespace kv::services::test
