#pragma once
#include <ostream>

#include "online/RankingRow.h"

namespace kv {

// Readable rows in failure messages.
inline void PrintTo(const RankingRow& row, std::ostream* out) {
    *out << "{" << row.name << ";" << row.avatar << ";" << row.score << " #" << row.rank << "}";
}

}  // namespace kv
