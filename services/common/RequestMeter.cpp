/*
 * Runs a small state machine over the request, one byte per Step. HeadByte handles the request
 * line, headers and trailers, and ChunkedByte handles chunk framing and data. After the blank line
 * the phase is Body, where bytes are only counted, so the caller must decide when such a body
 * ends. For a chunked one it calls ExpectChunkedBody, and the meter then reaches Done by itself. A
 * refusal sticks until Reset.
 */
#include "services/common/RequestMeter.h"

namespace kv::services {

namespace {

constexpr size_t kMaxChunkSizeLine = 256;
// Chunk sizes and their extensions are buffered with the body while a request is read, so their
// sum is capped too: generous for any real client, small against a flood of one-byte chunks.
constexpr size_t kMaxFramingBytes = 64 * 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void RequestMeter::Reset() {
    refusal_ = StreamRefusal::None;
    phase_ = Phase::RequestLine;
    lineBytes_ = headerBytes_ = bodyBytes_ = framingBytes_ = 0;
    headerCount_ = 0;
    chunkRemaining_ = 0;
    chunkSizeEnded_ = false;
}

void RequestMeter::ExpectChunkedBody() {
    // Takes effect only between the blank line and the first body byte; at any other time the call
    // is ignored.
    if (phase_ == Phase::Body && bodyBytes_ == 0) {
        phase_ = Phase::ChunkSize;
        lineBytes_ = 0;
    }
}

bool RequestMeter::HeadByte(char byte) {
    ++lineBytes_;
    if (phase_ == Phase::RequestLine) {
        if (lineBytes_ > limits_->maxRequestLineBytes) {
            Refuse(StreamRefusal::RequestLineTooLong);
            return false;
        }
    } else if (++headerBytes_ > limits_->maxHeaderBytes) {
        Refuse(StreamRefusal::HeadersTooLarge);
        return false;
    }
    if (byte != '\n') return true;
    // The count includes the line feed, so an empty line is 1 byte, or 2 with a carriage return.
    bool blank = lineBytes_ <= 2;
    lineBytes_ = 0;
    if (phase_ == Phase::RequestLine) {
        phase_ = Phase::Headers;
    } else if (blank) {
        phase_ = phase_ == Phase::Trailer ? Phase::Done : Phase::Body;
    } else if (++headerCount_ > limits_->maxHeaderCount) {
        Refuse(StreamRefusal::HeadersTooLarge);
        return false;
    }
    return true;
}

bool RequestMeter::ChunkedByte(char byte) {
    // Chunk data is left out here because it counts against maxBodyBytes instead.
    if (phase_ != Phase::ChunkData && ++framingBytes_ > kMaxFramingBytes) {
        Refuse(StreamRefusal::BodyTooLarge);
        return false;
    }
    switch (phase_) {
        case Phase::ChunkSize: {
            if (++lineBytes_ > kMaxChunkSizeLine) {
                Refuse(StreamRefusal::BodyTooLarge);
                return false;
            }
            if (byte == '\n') {
                lineBytes_ = 0;
                chunkSizeEnded_ = false;
                // A chunk of size zero ends the body; trailer lines and a final blank line follow.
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
            // Hex letters inside an extension must not change the size: "1a;b" stays 26.
            if (chunkSizeEnded_) return true;
            chunkRemaining_ = chunkRemaining_ * 16 + static_cast<uint64_t>(digit);
            // Checked at each digit, so an oversized chunk is refused before its data arrives and
            // the value cannot grow until it overflows. With a cap of 65536 and no body yet,
            // "10001" (65537) is refused at its last digit.
            if (bodyBytes_ + chunkRemaining_ > limits_->maxBodyBytes) {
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
            // chunkRemaining_ is already zero here, so the next size starts from a clean value.
            if (byte == '\n') phase_ = Phase::ChunkSize;
            return true;
        default:
            return true;
    }
}

bool RequestMeter::Step(char byte) {
    if (refusal_ != StreamRefusal::None) return false;
    switch (phase_) {
        case Phase::RequestLine:
        case Phase::Headers:
        case Phase::Trailer:
            return HeadByte(byte);
        case Phase::Body:
            if (++bodyBytes_ > limits_->maxBodyBytes) {
                Refuse(StreamRefusal::BodyTooLarge);
                return false;
            }
            return true;
        case Phase::Done:
            return true;
        default:
            return ChunkedByte(byte);
    }
}

}  // namespace kv::services
