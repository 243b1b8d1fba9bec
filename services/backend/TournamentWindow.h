// The yearly date window in which ranked tournament games are charged with a ticket and their
// scores accepted. Dates are (month, day) pairs of the UTC calendar, both ends included; a window
// whose end comes before its start runs over the new year.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kv::services {

struct TournamentWindow {
    int startMonth = 10, startDay = 8;
    int endMonth = 10, endDay = 9;

    bool Contains(int64_t utcMs) const;
    // "MM-DD..MM-DD"; nothing when the text is not two valid dates.
    static std::optional<TournamentWindow> Parse(const std::string& text);
    std::string Text() const;
};

}  // namespace kv::services
