/*
 * Keeps, for each key, the times of its recent events and compares their number with maxEvents_.
 * TryAcquire and Record add events, calling MakeRoom before a new key enters the table; expired
 * times are trimmed when a key is touched or the table is swept. One mutex covers the table, and
 * the private helpers expect it to be held.
 */
#include "services/common/RateLimiter.h"

#include <algorithm>

namespace kv::services {

RateLimiter::RateLimiter(const Clock& clock, int maxEvents, int64_t windowMs, size_t maxKeys)
    : clock_(clock), maxEvents_(maxEvents), windowMs_(windowMs), maxKeys_(std::max<size_t>(16, maxKeys)) {}

// Times are appended in clock order, so the expired ones sit at the front. With a window of 1000
// and now at 5000, an event at 4000 goes and one at 4001 stays.
void RateLimiter::DropExpired(std::vector<int64_t>& events, int64_t now) const {
    auto firstLive = std::find_if(events.begin(), events.end(), [&](int64_t at) { return at > now - windowMs_; });
    events.erase(events.begin(), firstLive);
}

// Called before a key may be added.
void RateLimiter::MakeRoom(int64_t now) {
    // Most new keys leave here, so the full sweep is paid for only now and then.
    if (events_.size() < std::min(pruneAt_, maxKeys_)) return;
    for (auto it = events_.begin(); it != events_.end();) {
        DropExpired(it->second, now);
        it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
    if (events_.size() >= maxKeys_) {
        // Every key is still live: forget the older half, by their last event.
        std::vector<int64_t> last;
        last.reserve(events_.size());
        // The sweep above removed the empty lists, so back() is valid.
        for (const auto& [key, events] : events_) last.push_back(events.back());
        auto middle = last.begin() + static_cast<std::ptrdiff_t>(last.size() / 2);
        std::nth_element(last.begin(), middle, last.end());
        int64_t cutoff = *middle;
        // The size check stops the loop at half of maxKeys_, so many keys sharing the cutoff time
        // are not all forgotten.
        for (auto it = events_.begin(); it != events_.end() && events_.size() > maxKeys_ / 2;)
            it = it->second.back() <= cutoff ? events_.erase(it) : std::next(it);
    }
    // Doubling spaces out the sweeps: 3000 keys left means the next at 6000, 1000 left means 4096.
    pruneAt_ = std::max<size_t>(4096, events_.size() * 2);
}

bool RateLimiter::TryAcquire(const std::string& key) {
    std::lock_guard lock(mutex_);
    int64_t now = clock_.NowMs();
    auto found = events_.find(key);
    if (found == events_.end()) {
        MakeRoom(now);
        found = events_.try_emplace(key).first;
    }
    auto& events = found->second;
    DropExpired(events, now);
    if (static_cast<int>(events.size()) >= maxEvents_) return false;
    events.push_back(now);
    return true;
}

bool RateLimiter::Allows(const std::string& key) {
    // Reserves nothing: another thread may use up the allowance before the caller acts, whereas
    // TryAcquire checks and records under one lock.
    return Count(key) < maxEvents_;
}

int RateLimiter::Count(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = events_.find(key);
    if (found == events_.end()) return 0;
    DropExpired(found->second, clock_.NowMs());
    return static_cast<int>(found->second.size());
}

void RateLimiter::Record(const std::string& key) {
    std::lock_guard lock(mutex_);
    int64_t now = clock_.NowMs();
    auto found = events_.find(key);
    if (found == events_.end()) {
        MakeRoom(now);
        found = events_.try_emplace(key).first;
    }
    auto& events = found->second;
    DropExpired(events, now);
    events.push_back(now);
    // Dropping the oldest caps the list: with maxEvents 3, times 100, 200, 300 and a new 400 leave
    // 200, 300, 400.
    if (static_cast<int>(events.size()) > maxEvents_) events.erase(events.begin());
}

void RateLimiter::Clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    events_.erase(key);
}

size_t RateLimiter::Keys() {
    std::lock_guard lock(mutex_);
    // Includes keys whose events have expired but which no sweep has removed yet.
    return events_.size();
}

}  // namespace kv::services
