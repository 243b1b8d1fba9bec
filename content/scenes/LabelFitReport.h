#pragma once
#include <nlohmann/json.hpp>

namespace kv {

// Every shown label that does not fit its rect at the smallest size it may shrink to, or that has
// characters no installed face draws: one entry per label with its path, text and the fault.
class LabelFitReport {
public:
    static nlohmann::json Collect();
};

}  // namespace kv
