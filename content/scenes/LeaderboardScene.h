#pragma once

namespace kv {

// The leaderboard screen reached from the menu; its rows come with the account.
class LeaderboardScene {
public:
    static void Build();
};

}  // namespace kv
