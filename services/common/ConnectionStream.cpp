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

thread_local ConnectionStream* current = nullptr;

// Waits are cut into slices so a stop request is seen soon even while a client stays silent.
constexpr int64_t kSliceMs = 100;
constexpr size_t kMaxChunkSizeLine = 256;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, const StreamLimits& limits, const std::atomic<int64_t>& stopAtMs,
                                   std::string remoteAddress, int remotePort)
    : socket_(socket), limits_(limits), stopAtMs_(stopAtMs), remoteAddress_(std::move(remoteAddress)),
      remotePort_(remotePort) {
    current = this;
}

ConnectionStream::~ConnectionStream() {
    if (current == this) current = nullptr;
}

ConnectionStream* ConnectionStream::Current() { return current; }

int64_t ConnectionStream::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t ConnectionStream::StopDeadline() const {
    int64_t stopAt = stopAtMs_.load(std::memory_order_relaxed);
    return stopAt == 0 ? INT64_MAX : stopAt + limits_.stopGraceMs;
}

bool ConnectionStream::Wait(short events, int64_t deadlineMs) {
    for (;;) {
        int64_t now = NowMs();
        int64_t stopDeadline = StopDeadline();
        if (now >= stopDeadline) {
            Refuse(StreamRefusal::Stopping);
            return false;
        }
        if (now >= deadlineMs) return false;
        int64_t slice = std::min({deadlineMs - now, stopDeadline - now, kSliceMs});
        pollfd entry{socket_, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(slice));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool ConnectionStream::AwaitRequest(int64_t idleMs) {
    if (stopAtMs_.load(std::memory_order_relaxed) != 0) return false;
    if (bufferBegin_ < bufferEnd_) return true;
    int64_t deadline = NowMs() + idleMs;
    for (;;) {
        if (stopAtMs_.load(std::memory_order_relaxed) != 0) return false;
        int64_t now = NowMs();
        if (now >= deadline) return false;
        pollfd entry{socket_, POLLIN, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(std::min(deadline - now, kSliceMs)));
        if (ready > 0) {
            // The request's own clock starts with its first byte.
            requestDeadlineMs_ = NowMs() + limits_.requestDeadlineMs;
            return Fill();
        }
        if (ready < 0 && errno != EINTR) return false;
    }
}

void ConnectionStream::BeginRequest() {
    refusal_ = StreamRefusal::None;
    refusalAnswered_ = false;
    requestStart_ = std::chrono::steady_clock::now();
    requestDeadlineMs_ = NowMs() + limits_.requestDeadlineMs;
    phase_ = Phase::RequestLine;
    lineBytes_ = headerBytes_ = bodyBytes_ = 0;
    headerCount_ = 0;
    chunkRemaining_ = 0;
    chunkSizeEnded_ = false;
}

void ConnectionStream::ExpectChunkedBody() {
    if (phase_ == Phase::Body && bodyBytes_ == 0) {
        phase_ = Phase::ChunkSize;
        lineBytes_ = 0;
    }
}

bool ConnectionStream::Fill() {
    if (bufferBegin_ < bufferEnd_) return true;
    for (;;) {
        ssize_t got = ::recv(socket_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        if (got > 0) {
            bufferBegin_ = 0;
            bufferEnd_ = static_cast<size_t>(got);
            return true;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        int64_t deadline = std::min(NowMs() + limits_.readTimeoutMs, requestDeadlineMs_);
        if (!Wait(POLLIN, deadline)) {
            Refuse(StreamRefusal::TimedOut);
            return false;
        }
    }
}

bool ConnectionStream::AccountHeadByte(char byte) {
    ++lineBytes_;
    if (phase_ == Phase::RequestLine) {
        if (lineBytes_ > limits_.maxRequestLineBytes) {
            Refuse(StreamRefusal::RequestLineTooLong);
            return false;
        }
    } else if (++headerBytes_ > limits_.maxHeaderBytes) {
        Refuse(StreamRefusal::HeadersTooLarge);
        return false;
    }
    if (byte != '\n') return true;
    bool blank = lineBytes_ <= 2;
    lineBytes_ = 0;
    if (phase_ == Phase::RequestLine) {
        phase_ = Phase::Headers;
    } else if (blank) {
        phase_ = phase_ == Phase::Trailer ? Phase::Done : Phase::Body;
    } else if (++headerCount_ > limits_.maxHeaderCount) {
        Refuse(StreamRefusal::HeadersTooLarge);
        return false;
    }
    return true;
}

bool ConnectionStream::AccountChunkedByte(char byte) {
    switch (phase_) {
        case Phase::ChunkSize: {
            if (++lineBytes_ > kMaxChunkSizeLine) {
                Refuse(StreamRefusal::BodyTooLarge);
                return false;
            }
            if (byte == '\n') {
                lineBytes_ = 0;
                chunkSizeEnded_ = false;
                if (chunkRemaining_ == 0) {
                    phase_ = Phase::Trailer;
                    headerCount_ = 0;
                } else {
                    phase_ = Phase::ChunkData;
                }
                return true;
            }
            int digit = HexDigit(byte);
            if (digit < 0) {
                chunkSizeEnded_ = true;  // extensions or the line's end
                return true;
            }
            if (chunkSizeEnded_) return true;
            chunkRemaining_ = chunkRemaining_ * 16 + static_cast<uint64_t>(digit);
            if (bodyBytes_ + chunkRemaining_ > limits_.maxBodyBytes) {
                Refuse(StreamRefusal::BodyTooLarge);
                return false;
            }
            return true;
        }
        case Phase::ChunkData:
            ++bodyBytes_;
            if (--chunkRemaining_ == 0) phase_ = Phase::ChunkEnd;
            return true;
        case Phase::ChunkEnd:
            if (byte == '\n') phase_ = Phase::ChunkSize;
            return true;
        default:
            return true;
    }
}

bool ConnectionStream::Account(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        switch (phase_) {
            case Phase::RequestLine:
            case Phase::Headers:
            case Phase::Trailer:
                if (!AccountHeadByte(bytes[i])) return false;
                break;
            case Phase::Body:
                if (++bodyBytes_ > limits_.maxBodyBytes) {
                    Refuse(StreamRefusal::BodyTooLarge);
                    return false;
                }
                break;
            case Phase::Done:
                break;
            default:
                if (!AccountChunkedByte(bytes[i])) return false;
        }
    }
    return true;
}

bool ConnectionStream::is_readable() const { return bufferBegin_ < bufferEnd_; }

bool ConnectionStream::is_writable() const {
    pollfd entry{socket_, POLLOUT, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLOUT);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (refusal_ != StreamRefusal::None) return -1;
    if (size == 0) return 0;
    if (!Fill()) return -1;
    size_t count = std::min(size, bufferEnd_ - bufferBegin_);
    if (!Account(buffer_ + bufferBegin_, count)) return -1;
    std::memcpy(ptr, buffer_ + bufferBegin_, count);
    bufferBegin_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    size_t sent = 0;
    int64_t deadline = NowMs() + limits_.writeTimeoutMs;
    while (sent < size) {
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
