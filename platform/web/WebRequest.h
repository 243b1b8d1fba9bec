#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/web/PixelImage.h"

namespace kv {

// One HTTP request, started by WebRequests. Its answer fills in on the main thread during
// WebRequests::Poll; callers either poll isDone() or register a completion.
class WebRequest {
public:
    using Completion = std::function<void(WebRequest&)>;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty when the transfer worked, the status is below 400 and, for a picture request, the
    // picture decoded. Otherwise a readable reason (transport error, "HTTP 404", size limit ...).
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The HTTP status, 0 while none was received.
    long status() const { return status_; }
    // The answer body, also kept when the status is an error.
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const;
    // The decoded picture of a picture request that succeeded, else null.
    const PixelImage* image() const { return image_ ? &*image_ : nullptr; }

    // Runs once, from WebRequests::Poll, after the request is done (also when it failed at once).
    // Set it right after starting the request: completions never run inside the starting call.
    void OnComplete(Completion completion) { completion_ = std::move(completion); }
    // Stops the transfer; the request reads as done with the error "aborted" and its completion
    // does not run.
    void Abort();

private:
    friend class WebRequests;
    friend struct WebTransfer;
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    std::string url_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::optional<PixelImage> image_;
    Completion completion_;
};

}  // namespace kv
