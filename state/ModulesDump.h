#pragma once
#include <nlohmann/json_fwd.hpp>

namespace kv {

// Every plain-value field of Modules under its own name (the scenario dump's "modules" object).
// Scene references and assets are left out.
nlohmann::json ModulesToJson();

}  // namespace kv
