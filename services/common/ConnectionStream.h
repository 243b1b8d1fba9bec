// One client connection as the HTTP parser sees it, with the limits the parser itself lacks: a
// deadline for the whole request, caps on the request line, header count and header bytes, and a
// body cap that also holds for chunked bodies. Each byte handed to the parser is accounted, so a
// client that trickles, floods headers or streams an endless chunked body is cut off early.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace kv::services {

struct StreamLimits {
    int64_t requestDeadlineMs = 10'000;  // from a request's first byte to its last
    int64_t readTimeoutMs = 5'000;       // silence allowed inside a request
    int64_t writeTimeoutMs = 10'000;
    int64_t stopGraceMs = 1'000;         // reads and writes still allowed once the service stops
    size_t maxRequestLineBytes = 8192 + 2048;
    size_t maxHeaderBytes = 16 * 1024;
    int maxHeaderCount = 64;
    size_t maxBodyBytes = 64 * 1024;
};

enum class StreamRefusal { None, RequestLineTooLong, HeadersTooLarge, BodyTooLarge, TimedOut, Stopping };

class ConnectionStream : public httplib::Stream {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    ConnectionStream(int socket, const StreamLimits& limits, const std::atomic<int64_t>& stopAtMs,
                     std::string remoteAddress, int remotePort);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    // Waits up to idleMs for the first byte of the next request; false when the client closed,
    // stayed idle or the service stops.
    bool AwaitRequest(int64_t idleMs);
    // Starts the accounting of a new request.
    void BeginRequest();
    // The request's headers announced a chunked body: count its decoded size from here on.
    void ExpectChunkedBody();

    StreamRefusal Refusal() const { return refusal_; }
    // The refusal was answered (and counted) by the error handler.
    void MarkRefusalAnswered() { refusalAnswered_ = true; }
    bool RefusalAnswered() const { return refusalAnswered_; }
    SteadyTime RequestStart() const { return requestStart_; }
    const std::string& RemoteAddress() const { return remoteAddress_; }

    // The stream the calling worker thread is serving, if any.
    static ConnectionStream* Current();

    // Milliseconds on the steady clock, the time base of stopAtMs.
    static int64_t NowMs();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    enum class Phase { RequestLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    // Waits until the socket is ready for events or the deadline passes; false on time-out or stop.
    bool Wait(short events, int64_t deadlineMs);
    bool Fill();
    // Accounts for bytes about to reach the parser; false when they break a limit.
    bool Account(const char* bytes, size_t count);
    bool AccountHeadByte(char byte);
    bool AccountChunkedByte(char byte);
    void Refuse(StreamRefusal reason) { if (refusal_ == StreamRefusal::None) refusal_ = reason; }
    int64_t StopDeadline() const;

    int socket_;
    const StreamLimits& limits_;
    const std::atomic<int64_t>& stopAtMs_;
    std::string remoteAddress_;
    int remotePort_;

    char buffer_[4096];
    size_t bufferBegin_ = 0, bufferEnd_ = 0;

    StreamRefusal refusal_ = StreamRefusal::None;
    bool refusalAnswered_ = false;
    SteadyTime requestStart_{};
    int64_t requestDeadlineMs_ = 0;
    Phase phase_ = Phase::RequestLine;
    size_t lineBytes_ = 0;
    size_t headerBytes_ = 0;
    int headerCount_ = 0;
    size_t bodyBytes_ = 0;
    uint64_t chunkRemaining_ = 0;
    bool chunkSizeEnded_ = false;
};

}  // namespace kv::services
