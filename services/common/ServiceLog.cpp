/*
 * Passes log lines from the calling threads to a single writer thread. Line stamps and cleans the
 * text on the caller's thread, and Push queues it under the mutex. Run takes the whole queue as
 * one batch and writes it to standard error with the mutex released, so a stalled sink does not
 * block callers. The first call to any function here starts the thread.
 */
#include "services/common/ServiceLog.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace kv::services::ServiceLog {

namespace {

constexpr size_t kMaxBufferedLines = 8192;

std::string UtcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int millis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    // gmtime_r fills a local struct, as gmtime's shared one could be overwritten by another
    // thread.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

class Writer {
public:
    Writer() : thread_([this] { Run(); }) { thread_.detach(); }

    void Push(std::string line) {
        {
            std::lock_guard lock(mutex_);
            // A full buffer refuses the new line and keeps the older ones.
            if (lines_.size() >= kMaxBufferedLines) {
                ++dropped_;
                return;
            }
            lines_.push_back(std::move(line));
        }
        wake_.notify_one();
    }

    void Flush(int timeoutMs) {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, since the batch taken from it may still be on its way out.
        // On a timeout this returns just the same.
        drained_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return lines_.empty() && !writing_; });
    }

    uint64_t Dropped() {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

private:
    void Run() {
        std::string batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // Reaching this point means the previous batch is finished, so waiting Flush calls
                // can be woken.
                writing_ = false;
                drained_.notify_all();
                wake_.wait(lock, [this] { return !lines_.empty(); });
                batch.clear();
                while (!lines_.empty()) {
                    batch += lines_.front();
                    lines_.pop_front();
                }
                // Set under the same lock that emptied the queue, so Flush cannot mistake a batch
                // in hand for a finished one.
                writing_ = true;
            }
            size_t done = 0;
            while (done < batch.size()) {
                ssize_t wrote = ::write(STDERR_FILENO, batch.data() + done, batch.size() - done);
                if (wrote <= 0) break;
                // One write may take only part of the batch, so the next continues where it
                // stopped.
                done += static_cast<size_t>(wrote);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<std::string> lines_;
    uint64_t dropped_ = 0;
    bool writing_ = false;
    // Declared last: members are built in order, and the thread uses the ones above as soon as it
    // starts.
    std::thread thread_;
};

// Never destroyed: the detached writer may still run while the process exits.
Writer& TheWriter() {
    static Writer* writer = new Writer();
    return *writer;
}

}  // namespace

void Line(std::string_view text) {
    std::string line = UtcStamp();
    // One event, one line: storage messages carry line breaks of their own.
    for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    while (line.size() > 25 && line.back() == ' ') line.pop_back();
    line.push_back('\n');
    TheWriter().Push(std::move(line));
}

void Flush(int timeoutMs) { TheWriter().Flush(timeoutMs); }

uint64_t DroppedLines() { return TheWriter().Dropped(); }

}  // namespace kv::services::ServiceLog
