#pragma once
#include <cstddef>

namespace kv {

// Limits of one transfer. Every request has both time-outs, so no wait is endless.
struct WebOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxResponseBytes = 2 * 1024 * 1024;
    long maxRedirects = 5;
};

}  // namespace kv
