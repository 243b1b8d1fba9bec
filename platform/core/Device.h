#pragma once
#include <ctime>
#include <string>

namespace kv {

// A local calendar date and time (no time zone: what the device's clock shows).
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DDTHH:MM:SS"; returns false and leaves *out unchanged on a malformed text.
    static bool Parse(const std::string& text, DateTime* out);
    std::string ToIso() const;
    // Seconds since 1970-01-01 00:00:00 of this calendar time read as UTC (for differences).
    long long ToSeconds() const;
    static DateTime FromSeconds(long long seconds);
    DateTime AddSeconds(long long s) const { return FromSeconds(ToSeconds() + s); }
    int DayOfYear() const;
    int DayOfWeek() const;  // 0 = Sunday
    bool SameDay(const DateTime& o) const { return year == o.year && month == o.month && day == o.day; }
    auto operator<=>(const DateTime&) const = default;
};

// What the game asks of the device. Every value can be set by tests and the scenario runner;
// otherwise it comes from the real machine.
class Device {
public:
    // A random identifier created on first start and kept in the data folder.
    static const std::string& UniqueIdentifier();
    static void SetUniqueIdentifier(std::string id);

    // ISO 639-1 code of the system language ("en", "ja", ...), lower case.
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string code);

    // Screen size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    // The local date and time. A fixed clock (tests, --clock) advances with the game's unscaled time.
    static DateTime Now();
    static void SetFixedClock(const DateTime& start);
    static void UseSystemClock();
    static void AdvanceFixedClock(double seconds);
};

}  // namespace kv
