/*
 * Sends each log line to standard error unless echo is off, keeps it in memory and hands it to an
 * optional sink. The calls share one state object, built on first use.
 */
#include "platform/core/Debug.h"

#include <cstdio>

namespace kv {
namespace {
constexpr size_t kMaxKeptLines = 10000;
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    std::function<void(std::string_view)> sink;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Debug::Log(std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // At 10000 kept lines the oldest 5000 go in one erase, so the remaining lines are shifted once
    // per 5000 calls, not on every call.
    if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.emplace_back(line);
    if (s.sink) s.sink(line);
}

const std::vector<std::string>& Debug::Lines() { return State().lines; }
void Debug::ClearLines() { State().lines.clear(); }
void Debug::SetEcho(bool echo) { State().echo = echo; }
void Debug::SetSink(std::function<void(std::string_view)> sink) { State().sink = std::move(sink); }

}  // namespace kv
