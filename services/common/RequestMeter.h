// Follows a request's bytes in the order they arrive and checks them against the caps the HTTP
// parser lacks: request-line length, header count and bytes, and a body cap that also holds for
// chunked bodies. The event loop runs one to know when a request is complete; the stream a worker
// reads through runs another, so both refuse at the same byte.
#pragma once

#include <cstddef>
#include <cstdint>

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

class RequestMeter {
public:
    enum class Phase { RequestLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    explicit RequestMeter(const StreamLimits& limits) : limits_(&limits) {}

    void Reset();
    // Accounts for one byte; false when it breaks a limit (Refusal() then says which).
    bool Step(char byte);
    // The request's headers announced a chunked body: count its decoded size from here on.
    void ExpectChunkedBody();

    Phase CurrentPhase() const { return phase_; }
    bool InHead() const { return phase_ == Phase::RequestLine || phase_ == Phase::Headers; }
    StreamRefusal Refusal() const { return refusal_; }
    void Refuse(StreamRefusal reason) { if (refusal_ == StreamRefusal::None) refusal_ = reason; }

private:
    bool HeadByte(char byte);
    bool ChunkedByte(char byte);

    const StreamLimits* limits_;
    StreamRefusal refusal_ = StreamRefusal::None;
    Phase phase_ = Phase::RequestLine;
    size_t lineBytes_ = 0;
    size_t headerBytes_ = 0;
    int headerCount_ = 0;
    size_t bodyBytes_ = 0;
    size_t framingBytes_ = 0;
    uint64_t chunkRemaining_ = 0;
    bool chunkSizeEnded_ = false;
};

}  // namespace kv::services
