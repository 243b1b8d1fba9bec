/*
 * Turns an authored time text into seconds since midnight, trying a bare clock first and a full
 * date-time second.
 */
#include "ads/DayOfWeek.h"

#include <charconv>
#include <string_view>

#include "platform/core/Device.h"

namespace kv {
namespace {

// "H:MM", "HH:MM:SS" with plain ASCII digits, whatever the locale; nothing else.
bool ParseClock(std::string_view text, int* seconds) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        int v = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        const size_t used = static_cast<size_t>(end - text.data());
        // A part takes at most two characters, so a text that begins with a four-digit year fails
        // here and goes on to the date-time reading.
        if (ec != std::errc{} || used == 0 || used > 2) return false;
        parts[count++] = v;
        text.remove_prefix(used);
        if (text.empty()) break;
        if (text.front() != ':') return false;
        text.remove_prefix(1);
    }
    if (!text.empty() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    *seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return true;
}

}  // namespace

int DayOfWeek::SecondsOfDay() const {
    int seconds = 0;
    // "19:30:00" gives 19 * 3600 + 30 * 60 = 70200.
    if (ParseClock(time, &seconds)) return seconds;
    // A whole date-time counts by its clock part.
    DateTime full;
    std::string iso = time;
    // Index 10 follows a date written as YYYY-MM-DD; a space there becomes the "T" of the ISO
    // form.
    if (iso.size() > 10 && iso[10] == ' ') iso[10] = 'T';
    if (DateTime::Parse(iso, &full)) return full.hour * 3600 + full.minute * 60 + full.second;
    return 0;
}

}  // namespace kv
