#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "online/RankingRow.h"

namespace kv {

// The score service's ranking answer: rows "name;avatar;score" joined by "\n" in rank order;
// "null" or nothing means no list.
class RankingText {
public:
    // The well-formed rows in order. Empty lines and malformed rows (fewer than three parts, a
    // score that is not a whole number) are left out but keep their place in the ranks.
    static std::vector<RankingRow> Parse(std::string_view answer);
    // A score the service may send: 1 to 18 decimal digits.
    static bool IsScore(std::string_view text);
};

}  // namespace kv
