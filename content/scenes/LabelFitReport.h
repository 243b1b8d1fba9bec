#pragma once
#include <nlohmann/json.hpp>

namespace kv {

// Every shown label that does not fit its rect at the smallest size it may shrink to, or that has
// characters no installed face draws: one entry per label with its path, text and the fault.
class LabelFitReport {
public:
    static nlohmann::json Collect();
    // Every shown, non-empty label as {path, text}, so a scenario can see what floats where.
    static nlohmann::json Shown();
};

}  // namespace kv
