#pragma once
#include <string>

namespace kv {

// One row of a ranking list from the score service.
struct RankingRow {
    // Another player's text: shown with rich-text markup off.
    std::string name;
    // An http(s) address of the player's picture, or "Null" for none.
    std::string avatar;
    // Decimal digits as the service sent them.
    std::string score;
    // 1-based place: the row's line in the answer.
    int rank = 0;

    bool operator==(const RankingRow&) const = default;
};

}  // namespace kv
