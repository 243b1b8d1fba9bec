/*
 * Turns a yearly date window from text to numbers and back, and tells whether a moment falls
 * inside it. Comparisons work on month and day only, so the year of the moment plays no part.
 */
#include "services/backend/TournamentWindow.h"

#include <chrono>
#include <cstdio>

namespace kv::services {

namespace {

// Months and days as one ordered number, so October 28 < November 3.
int Ordinal(int month, int day) { return month * 100 + day; }

bool ValidDate(int month, int day) {
    // February 29 counts as a date: the window recurs every year and leap years carry it.
    return std::chrono::year_month_day{std::chrono::year(2000), std::chrono::month(month), std::chrono::day(day)}.ok();
}

}  // namespace

bool TournamentWindow::Contains(int64_t utcMs) const {
    using namespace std::chrono;
    // floor rounds towards the past, so times before 1970 land on the right day too: -1 ms is
    // December 31, not January 1.
    const year_month_day date{floor<days>(sys_time<milliseconds>(milliseconds(utcMs)))};
    const int now = Ordinal(static_cast<int>(static_cast<unsigned>(date.month())),
                            static_cast<int>(static_cast<unsigned>(date.day())));
    const int start = Ordinal(startMonth, startDay), end = Ordinal(endMonth, endDay);
    if (start <= end) return start <= now && now <= end;
    // The window wraps over the new year. For 12-20..01-05 start is 1220 and end 105: January 3
    // (103) passes the second test, November 1 (1101) passes neither.
    return now >= start || now <= end;
}

std::optional<TournamentWindow> TournamentWindow::Parse(const std::string& text) {
    TournamentWindow window;
    if (text.size() != 12) return std::nullopt;
    // %2d would also take a sign or leading blanks, such as "+1", so the eight digit places are
    // checked before sscanf sees them.
    for (size_t at : {0, 1, 3, 4, 7, 8, 10, 11})
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%2d-%2d..%2d-%2d%n", &window.startMonth, &window.startDay, &window.endMonth,
                    &window.endDay, &consumed) != 4 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    if (!ValidDate(window.startMonth, window.startDay) || !ValidDate(window.endMonth, window.endDay))
        return std::nullopt;
    return window;
}

std::string TournamentWindow::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d..%02d-%02d", startMonth, startDay, endMonth, endDay);
    return text;
}

}  // namespace kv::services
