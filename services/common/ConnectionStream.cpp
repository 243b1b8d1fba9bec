/*
 * Feeds the HTTP parser from a buffer and bounds its waits on the socket. The event loop fills the
 * buffer with ReadAvailable; a worker then calls BeginRequest, and the parser's read takes bytes
 * from the buffer, passing each one through the meter. Once the buffer runs dry, Fill either
 * records the refusal the loop already decided on or reads the socket itself. Waiting is done in
 * Wait, which watches both the caller's deadline and the shared stop time. The loop and a worker
 * use the same buffer without a lock, so they must take turns.
 */
#include "services/common/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kv::services {

namespace {

// One pointer per thread, so code running under the parser can find its stream without being
// passed it.
thread_local ConnectionStream* current = nullptr;

// Waits are cut into slices so a stop request is seen soon even while a client stays silent.
constexpr int64_t kSliceMs = 100;
}  // namespace

// limits and stopAtMs are held by reference and must outlive the stream. The socket is borrowed:
// the destructor leaves it open for the owner to close.
ConnectionStream::ConnectionStream(int socket, const StreamLimits& limits, const std::atomic<int64_t>& stopAtMs,
                                   std::string remoteAddress, int remotePort)
    : socket_(socket), limits_(limits), stopAtMs_(stopAtMs), remoteAddress_(std::move(remoteAddress)),
      remotePort_(remotePort), meter_(limits) {}

ConnectionStream::~ConnectionStream() {
    if (current == this) current = nullptr;
}

ConnectionStream::CurrentScope::CurrentScope(ConnectionStream* stream) { current = stream; }
// Scopes do not nest: leaving one clears the pointer instead of restoring an earlier stream.
ConnectionStream::CurrentScope::~CurrentScope() { current = nullptr; }

ConnectionStream* ConnectionStream::Current() { return current; }

int64_t ConnectionStream::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A stop time of 0 means no stop was asked for. Otherwise requests may go on for the grace period:
// a stop at 5000 with a grace of 2000 ends waits at 7000.
int64_t ConnectionStream::StopDeadline() const {
    int64_t stopAt = stopAtMs_.load(std::memory_order_relaxed);
    return stopAt == 0 ? INT64_MAX : stopAt + limits_.stopGraceMs;
}

bool ConnectionStream::Wait(short events, int64_t deadlineMs) {
    for (;;) {
        int64_t now = NowMs();
        int64_t stopDeadline = StopDeadline();
        // The stop is tested before the caller's deadline, so when both have passed the refusal
        // recorded is Stopping.
        if (now >= stopDeadline) {
            meter_.Refuse(StreamRefusal::Stopping);
            return false;
        }
        if (now >= deadlineMs) return false;
        // With 250 ms left and no stop, the polls last 100, 100 and 50 ms; the stop time is loaded
        // afresh before each one.
        int64_t slice = std::min({deadlineMs - now, stopDeadline - now, kSliceMs});
        pollfd entry{socket_, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(slice));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Closed or Failed can follow bytes appended in the same call, so callers compare UnreadSize
// before and after. Open is also returned when maxBytes is reached, though the socket may hold
// more.
ConnectionStream::ReadResult ConnectionStream::ReadAvailable(size_t maxBytes) {
    char chunk[16 * 1024];
    size_t total = 0;
    while (total < maxBytes) {
        ssize_t got = ::recv(socket_, chunk, std::min(sizeof chunk, maxBytes - total), MSG_DONTWAIT);
        if (got > 0) {
            buffer_.append(chunk, static_cast<size_t>(got));
            total += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) return ReadResult::Closed;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return ReadResult::Failed;
    }
    return ReadResult::Open;
}

// Bytes of a following request survive and move to the front, which makes earlier Unread pointers
// invalid. A large buffer left empty gives its memory back, so idle connections stay small.
void ConnectionStream::Compact() {
    buffer_.erase(0, bufferBegin_);
    bufferBegin_ = 0;
    if (buffer_.empty() && buffer_.capacity() > 4096) buffer_.shrink_to_fit();
}

void ConnectionStream::BeginRequest(SteadyTime start, int64_t deadlineMs, StreamRefusal atBufferEnd) {
    meter_.Reset();
    refusalAnswered_ = false;
    requestStart_ = start;
    requestDeadlineMs_ = deadlineMs;
    atBufferEnd_ = atBufferEnd;
}

bool ConnectionStream::Fill() {
    if (bufferBegin_ < buffer_.size()) return true;
    // The loop's verdict applies only after the buffered bytes are used up, so the parser still
    // sees what did arrive before the request is cut off.
    if (atBufferEnd_ != StreamRefusal::None) {
        meter_.Refuse(atBufferEnd_);
        return false;
    }
    buffer_.clear();
    bufferBegin_ = 0;
    for (;;) {
        char chunk[4096];
        ssize_t got = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            buffer_.assign(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The read time-out starts anew with each wait, but the request deadline caps it, so a
        // client sending a byte now and then cannot stretch a request without end.
        int64_t deadline = std::min(NowMs() + limits_.readTimeoutMs, requestDeadlineMs_);
        if (!Wait(POLLIN, deadline)) {
            meter_.Refuse(StreamRefusal::TimedOut);
            return false;
        }
    }
}

bool ConnectionStream::is_readable() const { return bufferBegin_ < buffer_.size(); }

bool ConnectionStream::is_writable() const {
    pollfd entry{socket_, POLLOUT, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLOUT);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    // A refusal is final for the request: later reads fail at once, even if bytes are still
    // buffered.
    if (meter_.Refusal() != StreamRefusal::None) return -1;
    if (size == 0) return 0;
    if (!Fill()) return -1;
    size_t count = std::min(size, buffer_.size() - bufferBegin_);
    // The whole piece is metered before any of it is copied. If a byte breaks a limit, the parser
    // gets nothing of this piece and bufferBegin_ stays put.
    for (size_t i = 0; i < count; ++i)
        if (!meter_.Step(buffer_[bufferBegin_ + i])) return -1;
    std::memcpy(ptr, buffer_.data() + bufferBegin_, count);
    bufferBegin_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    size_t sent = 0;
    // One deadline covers the whole call, however many sends it takes. The result is the full size
    // or -1, never a partial count.
    int64_t deadline = NowMs() + limits_.writeTimeoutMs;
    while (sent < size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        ssize_t done = ::send(socket_, ptr + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (done > 0) {
            sent += static_cast<size_t>(done);
            continue;
        }
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!Wait(POLLOUT, deadline)) return -1;
    }
    return static_cast<ssize_t>(sent);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteAddress_;
    port = remotePort_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

}  // namespace kv::services
