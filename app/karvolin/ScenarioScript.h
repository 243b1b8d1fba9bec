#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kv {

// One timed input of a scenario script.
struct ScenarioStep {
    enum class Kind { Wait, Tap, TapScreen, Swipe, DoubleTap, Back, Dump, Screenshot, Type };
    Kind kind;
    int line = 0;
    double seconds = 0.0;  // Wait
    std::string text;      // Tap, Type: object name; Swipe: direction; Dump, Screenshot: file
    std::string typed;     // Type: the text the field ends up with
    float x = 0.0f, y = 0.0f;  // TapScreen, in 480 x 800 reference units
};

// Parses a script: one input per line, '#' starts a comment. On a bad line returns nothing and
// sets *error to a message naming the line.
std::optional<std::vector<ScenarioStep>> ParseScenario(const std::string& text, std::string* error);

}  // namespace kv
