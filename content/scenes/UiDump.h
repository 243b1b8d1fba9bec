#pragma once
#include <nlohmann/json_fwd.hpp>

namespace kv {

// The scenario dump's "ui" object: "pages" (the shown page roots of the main page, menu and run
// screens included), "dialogs" (the shown dialogs) and "labels" (the main page's label texts by
// field name). Empty lists and no labels outside the main game scene.
nlohmann::json DumpUi();

}  // namespace kv
