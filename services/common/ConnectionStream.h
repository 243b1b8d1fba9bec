// One client connection as the HTTP parser sees it, with the limits the parser itself lacks: a
// deadline for the whole request, caps on the request line, header count and header bytes, and a
// body cap that also holds for chunked bodies. The event loop fills its buffer while a request
// arrives; a worker's parser then reads the buffered request through it, each byte accounted, and
// only reads the socket itself in the rare case the loop handed over an unfinished request.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "services/common/RequestMeter.h"

namespace kv::services {

class ConnectionStream : public httplib::Stream {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    ConnectionStream(int socket, const StreamLimits& limits, const std::atomic<int64_t>& stopAtMs,
                     std::string remoteAddress, int remotePort);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    enum class ReadResult { Open, Closed, Failed };
    // Event loop: appends what the socket holds now, at most maxBytes, without waiting.
    ReadResult ReadAvailable(size_t maxBytes);
    // The bytes read but not yet given to the parser.
    const char* Unread() const { return buffer_.data() + bufferBegin_; }
    size_t UnreadSize() const { return buffer_.size() - bufferBegin_; }
    // Drops what the parser has consumed.
    void Compact();

    // Worker: starts the accounting of a request that began at start and must end by deadlineMs.
    // atBufferEnd is what the loop saw once the buffered bytes ran out (a time-out or the stop).
    void BeginRequest(SteadyTime start, int64_t deadlineMs, StreamRefusal atBufferEnd);
    // The request's headers announced a chunked body: count its decoded size from here on.
    void ExpectChunkedBody() { meter_.ExpectChunkedBody(); }

    StreamRefusal Refusal() const { return meter_.Refusal(); }
    // The refusal was answered (and counted) by the error handler.
    void MarkRefusalAnswered() { refusalAnswered_ = true; }
    bool RefusalAnswered() const { return refusalAnswered_; }
    SteadyTime RequestStart() const { return requestStart_; }
    const std::string& RemoteAddress() const { return remoteAddress_; }

    // The stream the calling worker thread is serving, if any.
    static ConnectionStream* Current();
    class CurrentScope {
    public:
        explicit CurrentScope(ConnectionStream* stream);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;
    };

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
    // Waits until the socket is ready for events or the deadline passes; false on time-out or stop.
    bool Wait(short events, int64_t deadlineMs);
    bool Fill();
    int64_t StopDeadline() const;

    int socket_;
    const StreamLimits& limits_;
    const std::atomic<int64_t>& stopAtMs_;
    std::string remoteAddress_;
    int remotePort_;

    std::string buffer_;
    size_t bufferBegin_ = 0;

    RequestMeter meter_;
    StreamRefusal atBufferEnd_ = StreamRefusal::None;
    bool refusalAnswered_ = false;
    SteadyTime requestStart_{};
    int64_t requestDeadlineMs_ = 0;
};

}  // namespace kv::services
