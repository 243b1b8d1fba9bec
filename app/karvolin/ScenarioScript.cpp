/*
 * Parses scenario text into a list of steps, checking each line before anything is played.
 * ParseScenario strips the comment from a line, splits the rest into words and hands them to
 * ParseStep, which fills one step or returns the reason it cannot. The first bad line discards the
 * whole result, so a script is never half accepted.
 */
#include "app/karvolin/ScenarioScript.h"

#include <charconv>
#include <sstream>

namespace kv {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number: "1.5" passes, while "1.5s" stops before the end and is refused.
// from_chars ignores the locale, so the decimal sign is a point everywhere.
bool ParseNumber(const std::string& s, double* out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && p == end;
}

// Returns an empty string on success. The caller must pass at least one word, since w[0] is read
// unchecked, and a fresh step, since names and text are appended to it.
std::string ParseStep(const std::vector<std::string>& w, ScenarioStep* step) {
    const std::string& cmd = w[0];
    // Counts the words after the command: args(2) holds for "tap-screen 240 400", which has three.
    auto args = [&](size_t n) { return w.size() == n + 1; };
    if (cmd == "wait") {
        step->kind = ScenarioStep::Kind::Wait;
        if (!args(1) || !ParseNumber(w[1], &step->seconds) || step->seconds < 0)
            return "wait needs a number of seconds";
    } else if (cmd == "tap") {
        step->kind = ScenarioStep::Kind::Tap;
        if (w.size() < 2) return "tap needs a button name";
        // Names may contain spaces, so the words are joined again with single ones; a run of
        // spaces or a tab in the script becomes one space.
        for (size_t i = 1; i < w.size(); ++i) step->text += (i > 1 ? " " : "") + w[i];
    } else if (cmd == "type") {
        // type FIELD TEXT...: the text field named FIELD is cleared and the text typed in.
        step->kind = ScenarioStep::Kind::Type;
        if (w.size() < 2) return "type needs a text field name";
        step->text = w[1];
        // With no words after the field name, typed stays empty and the step just clears the
        // field.
        for (size_t i = 2; i < w.size(); ++i) step->typed += (i > 2 ? " " : "") + w[i];
    } else if (cmd == "tap-screen") {
        step->kind = ScenarioStep::Kind::TapScreen;
        double x, y;
        if (!args(2) || !ParseNumber(w[1], &x) || !ParseNumber(w[2], &y)) return "tap-screen needs X Y";
        // Both edges are allowed, so 0 0 and 480 800 are valid points.
        if (x < 0 || x > 480 || y < 0 || y > 800) return "tap-screen X Y must lie within 480 x 800";
        step->x = static_cast<float>(x);
        step->y = static_cast<float>(y);
    } else if (cmd == "swipe") {
        step->kind = ScenarioStep::Kind::Swipe;
        if (!args(1) || (w[1] != "left" && w[1] != "right" && w[1] != "up" && w[1] != "down"))
            return "swipe needs left, right, up or down";
        step->text = w[1];
    } else if (cmd == "double-tap" || cmd == "back") {
        step->kind = cmd == "back" ? ScenarioStep::Kind::Back : ScenarioStep::Kind::DoubleTap;
        if (!args(0)) return cmd + " takes no argument";
    } else if (cmd == "dump" || cmd == "screenshot") {
        step->kind = cmd == "dump" ? ScenarioStep::Kind::Dump : ScenarioStep::Kind::Screenshot;
        if (!args(1)) return cmd + " needs a file name";
        step->text = w[1];
    } else {
        return "unknown command '" + cmd + "'";
    }
    return {};
}

}  // namespace

std::optional<std::vector<ScenarioStep>> ParseScenario(const std::string& text, std::string* error) {
    std::vector<ScenarioStep> steps;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Cuts at the first '#' wherever it stands, even inside a name or typed text, so neither
        // can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        // Blank and comment-only lines give no step but were already counted, so messages match
        // the line numbers an editor shows.
        if (words.empty()) continue;
        ScenarioStep step{};
        step.line = number;
        if (std::string why = ParseStep(words, &step); !why.empty()) {
            *error = "script line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace kv
