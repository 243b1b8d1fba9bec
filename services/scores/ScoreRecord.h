// One player's row in a score table, as kept and ranked by the score service.
#pragma once

#include <cstdint>
#include <string>

namespace kv::services {

struct ScoreRecord {
    std::string idUser;
    std::string name;
    std::string avatar;   // "Null" when the player has no picture
    int64_t score = 0;    // the best score posted
    std::string country;  // two upper-case letters or "Null"
    int64_t win = 0;
    int64_t lose = 0;
    int64_t fail = 0;
    int64_t bestSeq = 0;  // when the best score was first reached: earlier ranks first among equals
    int64_t rev = 0;      // the stored row's version, one more on every write: a higher one is newer
};

}  // namespace kv::services
