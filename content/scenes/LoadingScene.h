#pragma once
#include <string>

namespace kv {

// The loading screen: saved progress, the resource list, the terrain pool with its progress bar,
// then the game scene `nextScene`.
class LoadingScene {
public:
    static void Build(const std::string& nextScene);
};

}  // namespace kv
