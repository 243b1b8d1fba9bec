#pragma once
#include <nlohmann/json.hpp>

namespace kv {

// Every shown label that does not fit its rect at the smallest size it may shrink to, or that has
// characters no installed face draws: one entry per label with its path, text and the fault.
class LabelFitReport {
public:
    static nlohmann::json Collect();
    // Every shown, non-empty label as {path, text, rect}, so a scenario can see what floats where
    // (rect: x, y, width, height in canvas units from the bottom-left).
    static nlohmann::json Shown();
    // Every clickable button as {path, rect}.
    static nlohmann::json ButtonRects();
};

}  // namespace kv
