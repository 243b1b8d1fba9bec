/*
 * Answers questions about the device from one shared state that setters can override, and does the
 * calendar arithmetic behind DateTime. Dates become a day count and back through DaysFromCivil and
 * CivilFromDays, so adding seconds or finding a weekday is plain integer work. Now uses the same
 * arithmetic when a fixed clock is set and asks the system otherwise.
 */
#include "platform/core/Device.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace kv {
namespace {

// An empty language means the environment has not been asked yet; an empty fixedStart means the
// system clock is in use.
struct DeviceState {
    std::string id;
    std::optional<std::string> language;
    int width = 480, height = 800;
    std::optional<DateTime> fixedStart;
    double fixedOffset = 0.0;
};
DeviceState& CurrentDevice() {
    static DeviceState s;
    return s;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day falls at the end of a year and January and
    // February belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and 719468 moves day 0 to 1970-01-01. For that date y
    // is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int* y, int* m, int* d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The divisions take out the leap days before dividing by 365. For 1970-01-01 doe is 135080,
    // so (135080 - 92 + 3 - 0) / 365 gives 369.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

bool DateTime::Parse(const std::string& text, DateTime* out) {
    DateTime t;
    char sep = 0;
    int consumed = 0;
    // %n is not counted among the seven results. It records where reading stopped, so text after
    // the seconds, such as a trailing Z, makes the parse fail.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep, &t.hour,
                    &t.minute, &t.second, &consumed) != 7 ||
        static_cast<size_t>(consumed) != text.size() || (sep != 'T' && sep != ' '))
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    *out = t;
    return true;
}

std::string DateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

long long DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

DateTime DateTime::FromSeconds(long long s) {
    // Rounds down for negative input too, so rest stays within 0 to 86399: -1 gives day -1 and
    // rest 86399, which is 1969-12-31 23:59:59.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    DateTime t;
    CivilFromDays(days, &t.year, &t.month, &t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int DateTime::DayOfYear() const { return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1; }
int DateTime::DayOfWeek() const {
    const long long z = DaysFromCivil(year, month, day);
    // Day 0 was a Thursday, hence the 4. The second form keeps the result in 0 to 6 for earlier
    // dates, where % turns negative: -5 gives 0 + 6, a Saturday.
    return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

const std::string& Device::UniqueIdentifier() { return CurrentDevice().id; }
void Device::SetUniqueIdentifier(std::string id) { CurrentDevice().id = std::move(id); }

const std::string& Device::SystemLanguage() {
    DeviceState& s = CurrentDevice();
    if (!s.language) {
        // LANG looks like "ja_JP.UTF-8"; keep the two-letter code.
        const char* lang = std::getenv("LANG");
        std::string code = lang ? std::string(lang).substr(0, 2) : "en";
        // POSIX is cut to PO and a bare C is a single letter, so neither is taken for a language.
        if (code.size() != 2 || code == "C" || code == "PO") code = "en";
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        s.language = code;
    }
    return *s.language;
}
void Device::SetSystemLanguage(std::string code) { CurrentDevice().language = std::move(code); }

int Device::ScreenWidth() { return CurrentDevice().width; }
int Device::ScreenHeight() { return CurrentDevice().height; }
void Device::SetScreenSize(int width, int height) {
    CurrentDevice().width = width;
    CurrentDevice().height = height;
}

DateTime Device::Now() {
    DeviceState& s = CurrentDevice();
    // The offset is kept as a double and cut to whole seconds only here, so short frames still add
    // up: 0.9 shows the start time, 1.1 one second later.
    if (s.fixedStart) return s.fixedStart->AddSeconds(static_cast<long long>(s.fixedOffset));
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
void Device::SetFixedClock(const DateTime& start) {
    CurrentDevice().fixedStart = start;
    CurrentDevice().fixedOffset = 0.0;
}
void Device::UseSystemClock() { CurrentDevice().fixedStart.reset(); }
// Engine::Frame calls this under the system clock as well; that sum has no effect later, because
// SetFixedClock starts again from zero.
void Device::AdvanceFixedClock(double seconds) { CurrentDevice().fixedOffset += seconds; }

}  // namespace kv
