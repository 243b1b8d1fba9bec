#pragma once

namespace kv {

// How much of the authored track a run shows, growing with the distance run: early on only a share
// of the single obstacles stands and nothing comes towards the hero; from fullDistance on, every
// barrier keeps its own chance. The defaults change nothing.
struct RunDifficulty {
    float startShare = 1.0f;    // share of each barrier's chance at the start of a run
    float fullDistance = 0.0f;  // world units after which the share is whole; 0: whole from the start
    float movingFrom = 0.0f;    // world units run before an oncoming barrier may show
    float distance = 0.0f;      // world units run so far in this run

    // 0 at the start of a run, 1 from fullDistance on.
    float Level() const;
    // The chance in percent that a barrier authored with this chance shows now. Only single obstacles
    // are thinned: trains and ramps stand in authored groups (a ramp leads onto its train).
    int ShowPercent(int percentShow, float length, bool moving) const;
    static constexpr float kSingleObstacle = 3.0f;  // longest barrier that stands alone
};

}  // namespace kv
