// Counts events per key in a sliding time window; a key over its allowance is refused until old
// events age out. Memory stays bounded: idle keys are dropped as the table grows, and past
// maxKeys the keys whose last event is oldest are forgotten first.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/common/Clock.h"

namespace kv::services {

class RateLimiter {
public:
    static constexpr size_t kDefaultMaxKeys = 100'000;

    RateLimiter(const Clock& clock, int maxEvents, int64_t windowMs, size_t maxKeys = kDefaultMaxKeys);

    // Records one event for key when it is within its allowance; false (nothing recorded) otherwise.
    bool TryAcquire(const std::string& key);
    // Whether key may have another event, without recording one.
    bool Allows(const std::string& key);
    // Records one event unconditionally (a failed login, for example).
    void Record(const std::string& key);
    // Events of key in the window now (at most maxEvents).
    int Count(const std::string& key);
    void Clear(const std::string& key);
    size_t Keys();

private:
    void DropExpired(std::vector<int64_t>& events, int64_t now) const;
    void MakeRoom(int64_t now);

    const Clock& clock_;
    int maxEvents_;
    int64_t windowMs_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<int64_t>> events_;
    size_t pruneAt_ = 4096;
};

}  // namespace kv::services
