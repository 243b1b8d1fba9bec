/*
 * Serves HTTP connections with one epoll thread that waits and a worker pool that parses and
 * answers. The accept thread admits a socket and sends a complete first request straight to a
 * worker; others go through the inbox to Loop, which reads and scans them until Scan finds a
 * request ready for HandOver. Serve answers one request, then closes the connection or returns it
 * through the inbox. A Connection has one owner at a time, and passing it on ends the giver's
 * right to touch it. On a stop, Loop runs until nothing is watched or queued, and only then is the
 * pool shut down.
 */
#include "services/common/GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "services/common/WorkerPool.h"

namespace kv::services {

namespace {

// On failure the address stays empty and the port 0; Admit then counts all such connections
// together under the empty address.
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

// A blank text comes back empty, which IsIpAddress rejects, so an empty hop ends the walk in
// ClientAddress.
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
    // sizeof counts the closing zero, hence the - 1. The send is a single attempt that does not
    // wait: a client that takes nothing gets no answer.
    [[maybe_unused]] ssize_t sent = ::send(sock, kAnswer, sizeof kAnswer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Sent from the accept thread, which must not block on one client. Content-Length must follow the
// text: 20 characters and the line end make 22.
void Answer503(int sock) {
    static const char kAnswer[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 22\r\n"
        "Retry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\r\n";
    [[maybe_unused]] ssize_t sent = ::send(sock, kAnswer, sizeof kAnswer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Closing with unread bytes resets the connection, and a reset can destroy the refusal before the
// client reads it; so the event loop reads and drops the client's surplus for a moment first.
constexpr int64_t kLingerMs = 500;
// A second bound beside the time, so a client that keeps sending is cut off after 1 MiB.
constexpr size_t kLingerBytes = 1024 * 1024;

// The accept loop hands each socket straight to the event loop; nothing of it waits.
class InlineTaskQueue : public httplib::TaskQueue {
public:
    // Runs process_and_close_socket on the accept thread itself, so whatever that method waits for
    // would hold up every new connection.
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

// What the loop reads of a socket per wake-up, so one fast sender cannot starve the others.
constexpr size_t kReadPerWake = 64 * 1024;
// Deadlines are checked this often; a stop is seen at once through the wake-up descriptor.
constexpr int kTickMs = 50;

// The length must match first: strncasecmp alone would accept any longer name that begins with the
// wanted one. The range needs no closing zero.
bool SameName(const char* begin, const char* end, const char* name) {
    size_t length = std::strlen(name);
    return static_cast<size_t>(end - begin) == length && strncasecmp(begin, name, length) == 0;
}

// What a request's head says of its body.
struct BodyPlan {
    bool chunked = false;
    bool hasLength = false;
    bool otherEncoding = false;  // a transfer coding the parser reads to the connection's end
    bool expectsContinue = false;
    uint64_t length = 0;
};

// Reads the head the way the parser will, so both agree where the body ends. The first memchr
// skips the request line; each turn then takes one line, drops its '\r' and splits it at the first
// colon. Lines without a colon are passed over.
BodyPlan PlanBody(const char* head, size_t size) {
    BodyPlan plan;
    bool sawEncoding = false;
    const char* end = head + size;
    const char* line = static_cast<const char*>(std::memchr(head, '\n', size));
    while (line && line + 1 < end) {
        const char* begin = line + 1;
        const char* next = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
        const char* stop = next ? next : end;
        if (stop > begin && stop[-1] == '\r') --stop;
        const char* colon = static_cast<const char*>(std::memchr(begin, ':', static_cast<size_t>(stop - begin)));
        if (colon) {
            const char* value = colon + 1;
            while (value < stop && (*value == ' ' || *value == '\t')) ++value;
            const char* valueEnd = stop;
            while (valueEnd > value && (valueEnd[-1] == ' ' || valueEnd[-1] == '\t')) --valueEnd;
            // The parser keeps the first of repeated headers.
            if (SameName(begin, colon, "Content-Length") && !plan.hasLength) {
                plan.hasLength = true;
                // The copy gives strtoull a closing zero to stop at. Text that is no number yields
                // 0 and an overflow the largest value; Scan hands both cases to the worker.
                plan.length = std::strtoull(std::string(value, valueEnd).c_str(), nullptr, 10);
            } else if (SameName(begin, colon, "Transfer-Encoding") && !sawEncoding) {
                sawEncoding = true;
                plan.chunked = SameName(value, valueEnd, "chunked");
                plan.otherEncoding = !plan.chunked;
            } else if (SameName(begin, colon, "Expect")) {
                plan.expectsContinue = true;
            }
        }
        line = next;
    }
    return plan;
}

}  // namespace

// One client socket and the loop's progress on its current request. There is no lock: the accept
// thread, the loop and a worker own it in turn. Deleting it does not close the socket;
// GuardedServer::Close does both.
struct GuardedServer::Connection {
    // Members are initialised in the order they are declared. peer must stay ahead of stream,
    // because it copies address before stream moves it away.
    Connection(int socket, std::string address, int port, const StreamLimits& limits,
               const std::atomic<int64_t>& stopAtMs)
        : sock(socket), peer(address),
          stream(std::make_unique<ConnectionStream>(socket, limits, stopAtMs, std::move(address), port)),
          scan(limits) {}

    int sock;
    std::string peer;
    std::unique_ptr<ConnectionStream> stream;
    RequestMeter scan;        // the loop's own view of the request arriving
    size_t scanned = 0;       // bytes of stream->Unread() already scanned
    uint64_t bodyLeft = 0;    // of a body with a length
    bool reading = false;     // the request's first byte arrived
    int served = 0;
    int64_t waitUntilMs = 0;  // for the first byte of the next request
    int64_t firstByteMs = 0, lastByteMs = 0;
    ConnectionStream::SteadyTime start{};
    StreamRefusal atBufferEnd = StreamRefusal::None;
    bool lingering = false;   // refused: the loop drains it a moment, then closes it
    int64_t lingerUntilMs = 0;
    size_t drained = 0;

    // Resets the progress but keeps bytes already read beyond the finished request. served is left
    // alone, since it counts over the connection's whole life.
    void NextRequest() {
        stream->Compact();
        scan.Reset();
        scanned = 0;
        bodyLeft = 0;
        reading = false;
        atBufferEnd = StreamRefusal::None;
    }
};

GuardedServer::GuardedServer(ConnectionCaps caps, StreamLimits limits)
    : caps_(std::move(caps)), limits_(limits) {
    // The parser gets the same body cap as the stream's limits, so a Content-Length that Scan
    // leaves to the worker as too large is judged by the same number.
    set_payload_max_length(limits_.maxBodyBytes);
    set_keep_alive_max_count(static_cast<size_t>(std::max(1, caps_.keepAliveMaxRequests)));
    new_task_queue = [] { return new InlineTaskQueue; };
}

GuardedServer::~GuardedServer() {
    Finish();
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

void GuardedServer::Start() {
    if (loop_.joinable()) return;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    // A null pointer marks the wake-up descriptor; the events of connections carry their
    // Connection instead.
    event.data.ptr = nullptr;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    // The pool must exist before the loop thread starts, because the loop's first hand-over
    // already uses it.
    pool_ = std::make_unique<WorkerPool>(caps_.workerThreads, caps_.maxWorkerThreads);
    loop_ = std::thread([this] { Loop(); });
}

// A second call returns at once, since the thread is no longer joinable after the join. The
// destructor relies on this, and on the loop having ended before the descriptors are closed.
void GuardedServer::Finish() {
    if (!loop_.joinable()) return;
    BeginStop();
    // The loop is joined before the pool shuts down: until it ends it may still hand requests to
    // the workers.
    loop_.join();
    // Requests in flight end within the stop grace: their writes are bounded by it.
    pool_->shutdown();
}

size_t GuardedServer::WorkerThreads() const { return pool_ ? pool_->Threads() : 0; }

// The write makes epoll_wait return at once. Several wakes before the loop reads simply add up in
// the counter, so none is lost and the result needs no check.
void GuardedServer::Wake() {
    if (wake_ < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
}

// Calling listen again on a listening socket only changes its queue length. SOMAXCONN stands in
// when the system's value cannot be read, and 0 is returned when there is no socket or listen
// fails.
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
    // Only the first call sets the time, as 0 stands for "not stopping". Later calls, such as the
    // one from Finish, cannot push the end of the grace period back.
    stopAtMs_.compare_exchange_strong(expected, ConnectionStream::NowMs());
    Wake();
}

void GuardedServer::Refused(const std::string& reason, const std::string& address) const {
    if (onRefusal_) onRefusal_(reason, address);
}

// Compares text, not parsed addresses: an entry matches only if it is spelled as inet_ntop or the
// forwarding proxy writes it.
bool GuardedServer::IsTrustedProxy(const std::string& address) const {
    return std::find(caps_.trustedProxies.begin(), caps_.trustedProxies.end(), address) != caps_.trustedProxies.end();
}

// The header counts only when the peer itself is a listed proxy. Take peer P1 and the header "A,
// B, P2" with P1 and P2 listed: P2 is stepped over, B is not listed and becomes the client. A is
// not looked at, because the client could have written it.
std::string GuardedServer::ClientAddress(const std::string& peer, const std::string& forwardedFor) const {
    if (!IsTrustedProxy(peer) || forwardedFor.empty()) return peer;
    // Each proxy appends the address it heard from; walk back past our own proxies.
    std::string client = peer;
    size_t end = forwardedFor.size();
    while (end > 0) {
        // end is exclusive and sits on the comma of the hop just read, so the search starts one
        // before it to find the next comma to the left.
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

// Each true result must be matched by one Release, which Close makes. Both caps are checked and
// both counts raised under one lock, so two arrivals cannot take the same last place. A listed
// proxy skips the cap per address, since many clients share it, but not the total.
bool GuardedServer::Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (open_.load() >= caps_.maxConnections) {
        return false;
    }
    size_t& count = perAddress_[address];
    if (count >= caps_.maxPerAddress && !IsTrustedProxy(address)) {
        // The lookup above creates an entry for a new address; dropping it when the cap is 0 keeps
        // refused addresses from piling up in the map.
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
        // Read again without the lock, after Admit has answered, so it serves only to choose the
        // reason reported.
        bool total = open_.load() >= caps_.maxConnections;
        Answer503(sock);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        Refused(total ? "connections" : "address-connections", peer);
        return false;
    }
    auto* connection = new Connection(sock, peer, peerPort, limits_, stopAtMs_);
    int64_t now = ConnectionStream::NowMs();
    connection->waitUntilMs = now + caps_.firstRequestWaitMs;
    // A fresh client has often sent its whole request by now: it goes to a worker at once, without
    // waiting for the loop's turn. The loop owns the connection from its first hand-back on.
    if (pool_ && stopAtMs_.load() == 0 &&
        connection->stream->ReadAvailable(kReadPerWake) == ConnectionStream::ReadResult::Open &&
        connection->stream->UnreadSize() > 0) {
        connection->reading = true;
        connection->firstByteMs = connection->lastByteMs = now;
        connection->start = std::chrono::steady_clock::now();
        if (Scan(connection)) {
            pool_->EnqueueNewcomer([this, connection] { Serve(connection); });
            return true;
        }
    }
    {
        // loopDone_ is read under the lock that guards the inbox. Either the loop still collects
        // this connection, or the flag is seen and it is closed here.
        std::lock_guard lock(inboxMutex_);
        if (loop_.joinable() && !loopDone_) {
            inbox_.push_back(connection);
            connection = nullptr;
        }
    }
    if (connection) {
        Close(connection, false);
        return false;
    }
    Wake();
    return true;
}

// Closes and deletes the connection when epoll refuses it, so a caller may touch it afterwards
// only if it is found in watched_.
void GuardedServer::Watch(Connection* connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.ptr = connection;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->sock, &event) != 0) {
        Close(connection, false);
        return;
    }
    watched_.insert(connection);
}

// Must come before a watched connection is closed or handed over: otherwise the loop would keep a
// pointer to a deleted object or read a socket that a worker is using.
void GuardedServer::Forget(Connection* connection) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->sock, nullptr);
    watched_.erase(connection);
}

// The caller must not use the connection afterwards, nor hold inboxMutex_ or mutex_, since both
// may be taken here. With linger the loop gets it back for draining; if the loop has already
// ended, it is closed straight away.
void GuardedServer::Close(Connection* connection, bool linger) {
    if (linger) {
        ::shutdown(connection->sock, SHUT_WR);
        connection->lingering = true;
        connection->lingerUntilMs = ConnectionStream::NowMs() + kLingerMs;
        std::lock_guard lock(inboxMutex_);
        if (!loopDone_) {
            inbox_.push_back(connection);
            // Once it is in the inbox the loop may delete it at any moment, so the pointer is
            // dropped while the lock is still held.
            connection = nullptr;
        }
    }
    if (!connection) {
        Wake();
        return;
    }
    ::shutdown(connection->sock, SHUT_RDWR);
    ::close(connection->sock);
    Release(connection->peer);
    delete connection;
}

// Returns true when a worker should take over: the request is complete, a limit is broken, or the
// body is one the loop does not follow. scanned lives in the connection, so bytes arriving in
// pieces are each examined once.
bool GuardedServer::Scan(Connection* connection) {
    const char* data = connection->stream->Unread();
    size_t size = connection->stream->UnreadSize();
    RequestMeter& scan = connection->scan;
    while (connection->scanned < size) {
        if (connection->bodyLeft > 0) {
            // A body of known length is skipped by count, not stepped byte by byte. With 1000
            // bytes left and 300 unscanned, 300 are taken and 700 remain for the next wake-up.
            size_t take = static_cast<size_t>(std::min<uint64_t>(size - connection->scanned, connection->bodyLeft));
            connection->scanned += take;
            connection->bodyLeft -= take;
            if (connection->bodyLeft == 0) return true;
            continue;
        }
        // Noted before the step, so that the one byte which ends the head can be told from later
        // body bytes; PlanBody runs only there.
        bool inHead = scan.InHead();
        // A broken limit is answered by the worker, whose stream stops at the same byte.
        if (!scan.Step(data[connection->scanned++])) return true;
        if (inHead && scan.CurrentPhase() == RequestMeter::Phase::Body) {
            BodyPlan plan = PlanBody(data, connection->scanned);
            if (plan.chunked) {
                scan.ExpectChunkedBody();
                continue;
            }
            // A client waiting for "100 Continue", and a coding the parser reads to the end, are
            // left to the worker's own reads; so is a length the parser refuses from the head.
            if (plan.expectsContinue || plan.otherEncoding || !plan.hasLength || plan.length == 0 ||
                plan.length > limits_.maxBodyBytes)
                return true;
            connection->bodyLeft = plan.length;
            continue;
        }
        if (scan.CurrentPhase() == RequestMeter::Phase::Done) return true;
    }
    return false;
}

void GuardedServer::HandOver(Connection* connection, StreamRefusal atBufferEnd) {
    // The loop lets go before the worker is given the pointer, because Serve may close and delete
    // the connection as soon as it is queued.
    Forget(connection);
    connection->atBufferEnd = atBufferEnd;
    if (connection->served == 0) pool_->EnqueueNewcomer([this, connection] { Serve(connection); });
    else pool_->enqueue([this, connection] { Serve(connection); });
}

void GuardedServer::OnReadable(Connection* connection, int64_t now) {
    if (connection->lingering) {
        char sink[16 * 1024];
        ssize_t got = ::recv(connection->sock, sink, sizeof sink, MSG_DONTWAIT);
        // Surplus bytes are thrown away but counted. An end or an error closes the connection at
        // once; an empty socket waits for more until CheckTimes finds lingerUntilMs passed.
        if (got > 0) connection->drained += static_cast<size_t>(got);
        bool again = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        if ((got <= 0 && !again) || connection->drained >= kLingerBytes) {
            Forget(connection);
            Close(connection, false);
        }
        return;
    }
    bool stopping = stopAtMs_.load() != 0;
    size_t before = connection->stream->UnreadSize();
    auto result = connection->stream->ReadAvailable(kReadPerWake);
    // New bytes are handled before result is looked at, because a client may send its whole
    // request and close its side within one read.
    if (connection->stream->UnreadSize() > before) {
        if (!connection->reading) {
            // Once a stop has begun no new request is started; one already under way goes on
            // below.
            if (stopping) {
                Forget(connection);
                Close(connection, false);
                return;
            }
            connection->reading = true;
            connection->firstByteMs = now;
            connection->start = std::chrono::steady_clock::now();
        }
        connection->lastByteMs = now;
        if (Scan(connection)) {
            HandOver(connection, StreamRefusal::None);
            return;
        }
    }
    if (result == ConnectionStream::ReadResult::Open) return;
    // The client went away: mid-request the worker's parser meets the end as it always did.
    if (connection->reading) {
        HandOver(connection, StreamRefusal::None);
    } else {
        Forget(connection);
        Close(connection, false);
    }
}

void GuardedServer::CheckTimes(int64_t now) {
    int64_t stopAt = stopAtMs_.load();
    // Connections are gathered first and acted on afterwards, because Forget erases from watched_,
    // which would invalidate the running iteration.
    std::vector<Connection*> due;
    for (Connection* connection : watched_) {
        if (connection->lingering) {
            if (now >= connection->lingerUntilMs) due.push_back(connection);
            continue;
        }
        if (!connection->reading) {
            if (stopAt != 0 || now >= connection->waitUntilMs) due.push_back(connection);
            continue;
        }
        // The earlier of two limits counts: with 10000 ms for the request and 5000 ms between
        // reads, a first byte at 0 and a last one at 7000 give min(10000, 12000) = 10000.
        int64_t deadline = std::min(connection->firstByteMs + limits_.requestDeadlineMs,
                                    connection->lastByteMs + limits_.readTimeoutMs);
        if (now >= deadline || (stopAt != 0 && now >= stopAt + limits_.stopGraceMs)) due.push_back(connection);
    }
    for (Connection* connection : due) {
        if (connection->lingering || !connection->reading) {
            Forget(connection);
            Close(connection, false);
            continue;
        }
        bool stopped = stopAt != 0 && now >= stopAt + limits_.stopGraceMs;
        // A late request still goes to a worker, not straight to Close: the parser uses up the
        // buffered part and then meets this refusal in Fill.
        HandOver(connection, stopped ? StreamRefusal::Stopping : StreamRefusal::TimedOut);
    }
}

void GuardedServer::Loop() {
    epoll_event events[256];
    for (;;) {
        int ready = ::epoll_wait(epoll_, events, 256, kTickMs);
        int64_t now = ConnectionStream::NowMs();
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.ptr == nullptr) {
                uint64_t count = 0;
                // Reading sets the counter back to zero; left unread, the descriptor would stay
                // ready and epoll_wait would return without pause.
                [[maybe_unused]] ssize_t got = ::read(wake_, &count, sizeof count);
                continue;
            }
            auto* connection = static_cast<Connection*>(events[i].data.ptr);
            // Handed over earlier in this batch: the worker owns it now.
            if (watched_.count(connection) == 0) continue;
            OnReadable(connection, now);
        }
        std::vector<Connection*> arrived;
        {
            std::lock_guard lock(inboxMutex_);
            // Swapping keeps the lock short, so workers returning connections do not wait while
            // the new arrivals are watched and scanned.
            arrived.swap(inbox_);
        }
        for (Connection* connection : arrived) {
            Watch(connection);
            // A given-back connection may hold the next request's first bytes already.
            if (watched_.count(connection) && !connection->lingering && connection->stream->UnreadSize() > 0) {
                // An arrival with bytes may already be reading, when the accept thread found its
                // request incomplete. Its original start and first-byte times are kept, so the
                // move does not extend its deadline.
                if (!connection->reading) {
                    connection->reading = true;
                    connection->firstByteMs = connection->lastByteMs = now;
                    connection->start = std::chrono::steady_clock::now();
                }
                if (Scan(connection)) HandOver(connection, StreamRefusal::None);
            }
        }
        if (now - lastCheckMs_ >= kTickMs || stopAtMs_.load() != 0) {
            lastCheckMs_ = now;
            CheckTimes(now);
        }
        if (stopAtMs_.load() != 0 && watched_.empty()) {
            // The empty inbox and loopDone_ belong under one lock: a worker finishing later then
            // sees the flag and closes its connection itself, instead of leaving it in an inbox
            // nobody empties.
            std::lock_guard lock(inboxMutex_);
            if (inbox_.empty()) {
                loopDone_ = true;
                break;
            }
        }
    }
}

// Runs on a worker, which owns the connection until Close or GiveBack. The inner block ends the
// CurrentScope first, because after either call the stream may be deleted or in use by another
// thread.
void GuardedServer::Serve(Connection* connection) {
    ConnectionStream& stream = *connection->stream;
    bool ok = false;
    bool refused = false;
    bool closeAfter = false;
    bool closedByClient = false;
    {
        ConnectionStream::CurrentScope current(&stream);
        stream.BeginRequest(connection->start, connection->firstByteMs + limits_.requestDeadlineMs,
                            connection->atBufferEnd);
        // Decided before the request runs, so the parser knows that this answer is the last. With
        // a maximum of 100, the request that finds served at 99 closes the connection.
        closeAfter = connection->served + 1 >= caps_.keepAliveMaxRequests || stopAtMs_.load() != 0;
        ok = process_request(stream, closeAfter, closedByClient, [this](httplib::Request& request) {
            std::string client = ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"));
            if (client != request.remote_addr) {
                // The field and the header are changed together, so a handler sees the same client
                // whichever of the two it reads.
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
        ++connection->served;
        StreamRefusal refusal = stream.Refusal();
        // A time-out that the error handler answered was counted there; reporting it here as well
        // would count it twice.
        if (refusal == StreamRefusal::TimedOut && !stream.RefusalAnswered()) Refused("timeout", connection->peer);
        // The parser gives up on an endless request line without an answer: this is it.
        if (refusal == StreamRefusal::RequestLineTooLong) {
            AnswerUriTooLong(connection->sock);
            Refused("request-line", connection->peer);
        }
        refused = refusal != StreamRefusal::None;
    }
    if (!ok || closedByClient || closeAfter || refused || stopAtMs_.load() != 0) {
        // A refused connection may have unread input left, so it lingers; the others are closed
        // directly.
        Close(connection, refused);
        return;
    }
    GiveBack(connection);
}

// Starts the idle wait for the next request. Bytes of that request may already be buffered and
// would raise no epoll event, which is why Loop scans returned connections itself.
void GuardedServer::GiveBack(Connection* connection) {
    connection->NextRequest();
    connection->waitUntilMs = ConnectionStream::NowMs() + caps_.keepAliveIdleMs;
    {
        std::lock_guard lock(inboxMutex_);
        if (!loopDone_) {
            inbox_.push_back(connection);
            // As in Close, the loop may own or even have deleted the connection from here on; a
            // pointer still set means that the loop has ended.
            connection = nullptr;
        }
    }
    if (connection) {
        Close(connection, false);
        return;
    }
    Wake();
}

}  // namespace kv::services
