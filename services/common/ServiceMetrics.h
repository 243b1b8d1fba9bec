// Counters of the HTTP front in the Prometheus text format: requests and their latency by route,
// refusals by reason, open connections, storage errors and dropped log lines. One instance per
// process; every call is thread-safe and never blocks on anything slower than a short lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace kv::services {

class ServiceMetrics {
public:
    static ServiceMetrics& Instance();

    // route is a path the service serves; unknown paths are counted under "other".
    void Request(const std::string& route, int status, double seconds);
    void Refusal(const std::string& reason);
    void StorageError();
    void SetOpenConnections(std::function<size_t()> source);
    void SetDroppedLogLines(std::function<uint64_t()> source);

    uint64_t StorageErrors() const { return storageErrors_.load(); }
    std::string Text() const;

    static constexpr std::array<double, 11> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,   0.25,   0.5,   1.0,  2.5};
    static constexpr size_t kMaxRoutes = 64;

private:
    struct RouteStats {
        std::map<int, uint64_t> byStatus;
        std::array<uint64_t, kBuckets.size()> buckets{};
        uint64_t count = 0;
        double sum = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::string, RouteStats> routes_;
    std::map<std::string, uint64_t> refusals_;
    std::atomic<uint64_t> storageErrors_{0};
    std::function<size_t()> openConnections_;
    std::function<uint64_t()> droppedLogLines_;
};

}  // namespace kv::services
