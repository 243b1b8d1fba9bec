/*
 * Views the stored body as raw bytes without copying and hands aborting to WebRequests.
 */
#include "platform/web/WebRequest.h"

#include "platform/web/WebRequests.h"

namespace kv {

std::span<const std::uint8_t> WebRequest::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

void WebRequest::Abort() { WebRequests::Abort(*this); }

}  // namespace kv
