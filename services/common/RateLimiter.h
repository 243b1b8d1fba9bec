// Counts events per key in a sliding time window; a key over its allowance is refused until old
// events age out. Memory stays bounded: idle keys are dropped as the table grows.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "services/common/Clock.h"

namespace kv::services {

class RateLimiter {
public:
    RateLimiter(const Clock& clock, int maxEvents, int64_t windowMs);

    // Records one event for key when it is within its allowance; false (nothing recorded) otherwise.
    bool TryAcquire(const std::string& key);
    // Whether key may have another event, without recording one.
    bool Allows(const std::string& key);
    // Records one event unconditionally (a failed login, for example).
    void Record(const std::string& key);
    void Clear(const std::string& key);

private:
    void DropExpired(std::deque<int64_t>& events, int64_t now) const;
    void PruneIdleKeys(int64_t now);

    const Clock& clock_;
    int maxEvents_;
    int64_t windowMs_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> events_;
    size_t pruneAt_ = 4096;
};

}  // namespace kv::services
