#pragma once
#include <string>

namespace kv {

// Where the authored data files live: $KARVOLIN_CONTENT_DIR when set, otherwise the content/data
// folder of the source tree the program was built from.
std::string ContentPath(const std::string& relative);

}  // namespace kv
