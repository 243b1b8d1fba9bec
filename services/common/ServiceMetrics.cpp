/*
 * Collects counters from the service's threads and renders them in the Prometheus text format.
 * Request, Refusal and the two setters change shared maps and callbacks under one mutex, and Text
 * holds the same mutex while it builds the page, so the figures of a route agree with each other.
 * Storage errors are an atomic counter and need no lock. Open connections and dropped log lines
 * are not stored but asked of their callbacks at each rendering.
 */
#include "services/common/ServiceMetrics.h"

#include <cstdio>

namespace kv::services {

namespace {

// Label values come from request paths the service matched, but are escaped all the same.
std::string Label(const std::string& value) {
    std::string out;
    for (char c : value) {
        // The backslash goes in first and the character itself follows below, so a"b becomes a\"b.
        if (c == '\\' || c == '"') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string Number(double value) {
    char text[32];
    // Six significant digits without padding, so 0.25 is printed as 0.25 and not 0.250000.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

ServiceMetrics& ServiceMetrics::Instance() {
    static ServiceMetrics metrics;
    return metrics;
}

void ServiceMetrics::Request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    auto found = routes_.find(route);
    if (found == routes_.end()) {
        // Bounds the number of series: once the table holds kMaxRoutes entries, routes not yet in
        // it share "other". That entry may itself come on top of the limit.
        const std::string& key = routes_.size() < kMaxRoutes ? route : std::string("other");
        found = routes_.try_emplace(key).first;
    }
    RouteStats& stats = found->second;
    ++stats.byStatus[status];
    ++stats.count;
    stats.sum += seconds;
    // Buckets are cumulative, as the histogram format requires: with bounds 0.1 and 0.5, a request
    // of 0.3 seconds raises only the second, and one of 0.05 raises both. A request slower than
    // every bound shows up only in count.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++stats.buckets[i];
}

void ServiceMetrics::Refusal(const std::string& reason) {
    std::lock_guard lock(mutex_);
    // Each new reason adds a lasting series with no cap, so callers should pass a small fixed set
    // and not request data.
    ++refusals_[reason];
}

void ServiceMetrics::StorageError() { storageErrors_.fetch_add(1); }

// Text calls the source with the mutex held, so the source must not call back into methods here
// that lock it. Whatever it captures has to outlive its use.
void ServiceMetrics::SetOpenConnections(std::function<size_t()> source) {
    std::lock_guard lock(mutex_);
    openConnections_ = std::move(source);
}

void ServiceMetrics::SetDroppedLogLines(std::function<uint64_t()> source) {
    std::lock_guard lock(mutex_);
    droppedLogLines_ = std::move(source);
}

std::string ServiceMetrics::Text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP karvolin_http_requests_total Requests answered, by route and status.\n";
    out += "# TYPE karvolin_http_requests_total counter\n";
    for (const auto& [route, stats] : routes_)
        for (const auto& [status, count] : stats.byStatus)
            out += "karvolin_http_requests_total{route=\"" + Label(route) + "\",status=\"" + std::to_string(status) +
                   "\"} " + std::to_string(count) + "\n";
    out += "# HELP karvolin_http_request_duration_seconds Time from a request's first byte to its answer.\n";
    out += "# TYPE karvolin_http_request_duration_seconds histogram\n";
    for (const auto& [route, stats] : routes_) {
        std::string name = "karvolin_http_request_duration_seconds";
        std::string label = "route=\"" + Label(route) + "\"";
        for (size_t i = 0; i < kBuckets.size(); ++i)
            out += name + "_bucket{" + label + ",le=\"" + Number(kBuckets[i]) + "\"} " +
                   std::to_string(stats.buckets[i]) + "\n";
        // The +Inf bucket takes in every request, so it equals the _count line below.
        out += name + "_bucket{" + label + ",le=\"+Inf\"} " + std::to_string(stats.count) + "\n";
        out += name + "_sum{" + label + "} " + Number(stats.sum) + "\n";
        out += name + "_count{" + label + "} " + std::to_string(stats.count) + "\n";
    }
    out += "# HELP karvolin_http_refusals_total Connections and requests refused, by reason.\n";
    out += "# TYPE karvolin_http_refusals_total counter\n";
    for (const auto& [reason, count] : refusals_)
        out += "karvolin_http_refusals_total{reason=\"" + Label(reason) + "\"} " + std::to_string(count) + "\n";
    out += "# HELP karvolin_http_open_connections Client connections open now.\n";
    out += "# TYPE karvolin_http_open_connections gauge\n";
    // Zero is reported until a source has been set, because calling an empty std::function would
    // throw.
    out += "karvolin_http_open_connections " + std::to_string(openConnections_ ? openConnections_() : 0) + "\n";
    out += "# HELP karvolin_storage_errors_total Storage operations that failed.\n";
    out += "# TYPE karvolin_storage_errors_total counter\n";
    out += "karvolin_storage_errors_total " + std::to_string(storageErrors_.load()) + "\n";
    out += "# HELP karvolin_log_lines_dropped_total Log lines dropped because the log could not keep up.\n";
    out += "# TYPE karvolin_log_lines_dropped_total counter\n";
    // The log's own count is read at this moment, so the metric needs no update when a line is
    // dropped.
    out += "karvolin_log_lines_dropped_total " + std::to_string(droppedLogLines_ ? droppedLogLines_() : 0) + "\n";
    return out;
}

}  // namespace kv::services
