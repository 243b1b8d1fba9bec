#pragma once
#include <string>

namespace kv {

// The player key the score service files a record under.
class ScoreIdentity {
public:
    // 64 lower-case hex digits: a keyed hash of the device identifier, so the service never sees
    // the identifier itself and the key cannot be turned back into it.
    static std::string HashedUserId(const std::string& deviceIdentifier);
};

}  // namespace kv
