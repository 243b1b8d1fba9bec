// Wall-clock time of the services, injectable so tests can cross days and expiry times.
#pragma once

#include <atomic>
#include <cstdint>

namespace kv::services {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t NowMs() const = 0;
};

class SystemClock : public Clock {
public:
    int64_t NowMs() const override;
};

// A clock that moves only when told to; for tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs) : now_(startMs) {}
    int64_t NowMs() const override { return now_; }
    void Set(int64_t ms) { now_ = ms; }
    void Advance(int64_t ms) { now_ += ms; }

private:
    std::atomic<int64_t> now_;
};

}  // namespace kv::services
