#pragma once

namespace kv {

// The first screen: normal play at once, and the tournament and leaderboard entries that the
// account shows once signed in.
class MenuScene {
public:
    static void Build();
};

}  // namespace kv
