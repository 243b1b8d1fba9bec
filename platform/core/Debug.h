#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The engine's debug log: plain lines, no prefix, to standard error. Lines are also kept in
// memory (bounded) so the scenario runner can dump them and tests can read them.
class Debug {
public:
    static void Log(std::string_view line);
    static void LogWarning(std::string_view line) { Log(line); }
    static void LogError(std::string_view line) { Log(line); }

    static const std::vector<std::string>& Lines();
    static void ClearLines();
    // Silences standard error (tests) without losing the captured lines.
    static void SetEcho(bool echo);
    // An extra sink for every line; an empty function removes it.
    static void SetSink(std::function<void(std::string_view)> sink);
};

}  // namespace kv
