#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/web/PixelImage.h"

namespace kv {

// Decodes downloaded pictures on a worker thread, one at a time, so no picture holds up a frame.
// A picture that takes longer than the time budget fails; its worker is given up and a fresh one
// takes the rest of the queue. After kMaxGivenUp stuck workers no more pictures are decoded, and
// the queue holds at most kMaxQueuedBytes.
class PictureDecoder {
public:
    using Decode = std::function<std::optional<PixelImage>(std::span<const std::uint8_t>, std::string*)>;
    using Ticket = std::uint64_t;
    static constexpr int kMaxGivenUp = 3;
    // Downloaded bytes waiting for the worker; a picture beyond this fails at once.
    static constexpr std::size_t kMaxQueuedBytes = 16 * 1024 * 1024;

    struct Result {
        std::optional<PixelImage> image;
        std::string error;
    };

    // `decode` runs on the worker; the default is ImageCodec::Decode.
    explicit PictureDecoder(std::chrono::milliseconds budget = std::chrono::seconds(2), Decode decode = {});
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    Ticket Submit(std::string bytes);
    // Never waits: true and *result filled once the picture is decoded, refused or out of time.
    bool Take(Ticket ticket, Result* result);
    // Forgets a picture nobody wants any more.
    void Cancel(Ticket ticket);
    int givenUpWorkers() const;

private:
    struct Shared;
    void StartWorker();
    std::shared_ptr<Shared> shared_;
};

}  // namespace kv
