/*
 * Joins a relative name to the content root; an empty environment variable counts as unset, and a
 * missing trailing slash is added.
 */
#include "platform/core/ContentPath.h"

#include <cstdlib>

namespace kv {

std::string ContentPath(const std::string& relative) {
    const char* env = std::getenv("KARVOLIN_CONTENT_DIR");
    std::string root = env && *env ? env : KARVOLIN_SOURCE_CONTENT_DIR;
    if (!root.empty() && root.back() != '/') root += '/';
    return root + relative;
}

}  // namespace kv
