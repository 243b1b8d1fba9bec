#pragma once

namespace kv {

// A crashed run that is not continued: the first-bonus box the very first time, else game over.
class RunEnding {
public:
    static void Finish();
};

}  // namespace kv
