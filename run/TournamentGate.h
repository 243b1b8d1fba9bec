#pragma once

namespace kv {

// The daily tournament's limit on ranked games, as the main page checks it before a run.
class TournamentGate {
public:
    virtual ~TournamentGate() = default;
    virtual bool IsReachedMaxGamesToday() const = 0;
    virtual void ReduceGamesPerDat() = 0;
};

}  // namespace kv
