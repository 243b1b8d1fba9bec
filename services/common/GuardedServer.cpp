#include "services/common/GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace kv::services {

namespace {

void PeerOf(int sock, std::string* address, int* port) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    address->clear();
    *port = 0;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&peer);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        *port = ntohs(v4->sin_port);
    } else if (peer.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&peer);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        *port = ntohs(v6->sin6_port);
    }
    *address = text;
}

bool IsIpAddress(const std::string& text) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

void AnswerUriTooLong(int sock) {
    static const char kAnswer[] =
        "HTTP/1.1 414 URI Too Long\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
        "Connection: close\r\n\r\nbad request\n";
    [[maybe_unused]] ssize_t sent = ::send(sock, kAnswer, sizeof kAnswer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void Answer503(int sock) {
    static const char kAnswer[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 22\r\n"
        "Retry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\r\n";
    [[maybe_unused]] ssize_t sent = ::send(sock, kAnswer, sizeof kAnswer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Closing with unread bytes resets the connection, and a reset can destroy the refusal before the
// client reads it; so the client's surplus is read and dropped for a moment first.
void LingerBeforeClose(int sock) {
    ::shutdown(sock, SHUT_WR);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    size_t drained = 0;
    char sink[4096];
    while (drained < 1024 * 1024 && std::chrono::steady_clock::now() < until) {
        pollfd entry{sock, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) continue;
        ssize_t got = ::recv(sock, sink, sizeof sink, MSG_DONTWAIT);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
    }
}

}  // namespace

GuardedServer::GuardedServer(ConnectionCaps caps, StreamLimits limits)
    : caps_(std::move(caps)), limits_(limits) {
    set_payload_max_length(limits_.maxBodyBytes);
    set_keep_alive_max_count(static_cast<size_t>(std::max(1, caps_.keepAliveMaxRequests)));
}

int GuardedServer::RaiseBacklog() {
    int backlog = SOMAXCONN;
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int system = 0;
    if (in >> system && system > 0) backlog = system;
    socket_t sock = svr_sock_;
    if (sock == INVALID_SOCKET || ::listen(sock, backlog) != 0) return 0;
    return backlog;
}

void GuardedServer::BeginStop() {
    int64_t expected = 0;
    stopAtMs_.compare_exchange_strong(expected, ConnectionStream::NowMs());
}

void GuardedServer::Refused(const std::string& reason, const std::string& address) const {
    if (onRefusal_) onRefusal_(reason, address);
}

bool GuardedServer::IsTrustedProxy(const std::string& address) const {
    return std::find(caps_.trustedProxies.begin(), caps_.trustedProxies.end(), address) != caps_.trustedProxies.end();
}

std::string GuardedServer::ClientAddress(const std::string& peer, const std::string& forwardedFor) const {
    if (!IsTrustedProxy(peer) || forwardedFor.empty()) return peer;
    // Each proxy appends the address it heard from; walk back past our own proxies.
    std::string client = peer;
    size_t end = forwardedFor.size();
    while (end > 0) {
        size_t comma = forwardedFor.rfind(',', end - 1);
        size_t begin = comma == std::string::npos ? 0 : comma + 1;
        std::string hop = Trimmed(forwardedFor.substr(begin, end - begin));
        if (!IsIpAddress(hop)) break;
        client = hop;
        if (!IsTrustedProxy(hop)) break;
        if (comma == std::string::npos) break;
        end = comma;
    }
    return client;
}

bool GuardedServer::Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (open_.load() >= caps_.maxConnections) {
        return false;
    }
    size_t& count = perAddress_[address];
    if (count >= caps_.maxPerAddress && !IsTrustedProxy(address)) {
        if (count == 0) perAddress_.erase(address);
        return false;
    }
    ++count;
    open_.fetch_add(1);
    return true;
}

void GuardedServer::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto found = perAddress_.find(address);
    if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
    open_.fetch_sub(1);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    std::string peer;
    int peerPort = 0;
    PeerOf(sock, &peer, &peerPort);
    if (!Admit(peer)) {
        bool total = open_.load() >= caps_.maxConnections;
        Answer503(sock);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        Refused(total ? "connections" : "address-connections", peer);
        return false;
    }
    bool ok = false;
    bool refused = false;
    {
        ConnectionStream stream(sock, limits_, stopAtMs_, peer, peerPort);
        int served = 0;
        while (served < caps_.keepAliveMaxRequests &&
               stream.AwaitRequest(served == 0 ? caps_.firstRequestWaitMs : caps_.keepAliveIdleMs)) {
            stream.BeginRequest();
            bool closeAfter = served + 1 >= caps_.keepAliveMaxRequests || stopAtMs_.load() != 0;
            bool closedByClient = false;
            ok = process_request(stream, closeAfter, closedByClient, [this](httplib::Request& request) {
                std::string client = ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"));
                if (client != request.remote_addr) {
                    request.remote_addr = client;
                    request.set_header("REMOTE_ADDR", client);
                }
                if (strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0) {
                    if (ConnectionStream* current = ConnectionStream::Current()) current->ExpectChunkedBody();
                } else if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
                    // A request with neither has no body; the parser would otherwise read to the
                    // connection's end, and a keep-alive client would wait out the deadline.
                    request.set_header("Content-Length", "0");
                }
            });
            ++served;
            StreamRefusal refusal = stream.Refusal();
            if (refusal == StreamRefusal::TimedOut && !stream.RefusalAnswered()) Refused("timeout", peer);
            // The parser gives up on an endless request line without an answer: this is it.
            if (refusal == StreamRefusal::RequestLineTooLong) {
                AnswerUriTooLong(sock);
                Refused("request-line", peer);
            }
            refused = refusal != StreamRefusal::None;
            if (!ok || closedByClient || closeAfter || refusal != StreamRefusal::None) break;
        }
    }
    if (refused) LingerBeforeClose(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    Release(peer);
    return ok;
}

}  // namespace kv::services
