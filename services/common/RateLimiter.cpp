#include "services/common/RateLimiter.h"

namespace kv::services {

RateLimiter::RateLimiter(const Clock& clock, int maxEvents, int64_t windowMs)
    : clock_(clock), maxEvents_(maxEvents), windowMs_(windowMs) {}

void RateLimiter::DropExpired(std::deque<int64_t>& events, int64_t now) const {
    while (!events.empty() && events.front() <= now - windowMs_) events.pop_front();
}

void RateLimiter::PruneIdleKeys(int64_t now) {
    if (events_.size() < pruneAt_) return;
    for (auto it = events_.begin(); it != events_.end();) {
        DropExpired(it->second, now);
        it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
    pruneAt_ = std::max<size_t>(4096, events_.size() * 2);
}

bool RateLimiter::TryAcquire(const std::string& key) {
    std::lock_guard lock(mutex_);
    int64_t now = clock_.NowMs();
    PruneIdleKeys(now);
    auto& events = events_[key];
    DropExpired(events, now);
    if (static_cast<int>(events.size()) >= maxEvents_) return false;
    events.push_back(now);
    return true;
}

bool RateLimiter::Allows(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = events_.find(key);
    if (found == events_.end()) return true;
    DropExpired(found->second, clock_.NowMs());
    return static_cast<int>(found->second.size()) < maxEvents_;
}

void RateLimiter::Record(const std::string& key) {
    std::lock_guard lock(mutex_);
    int64_t now = clock_.NowMs();
    PruneIdleKeys(now);
    auto& events = events_[key];
    DropExpired(events, now);
    events.push_back(now);
    if (static_cast<int>(events.size()) > maxEvents_) events.pop_front();
}

void RateLimiter::Clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    events_.erase(key);
}

}  // namespace kv::services
