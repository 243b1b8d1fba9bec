/*
 * Checks how the CallNotifications component turns a table of week days into one stored reminder.
 * A test makes the component, fixes the clock and runs one frame, in which the component plans;
 * the plan is then read back under id 1. The due time, the repeat interval and the language of the
 * text are compared with values worked out from the start time. Two tests skip the frame and call
 * the day count and the time parser directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ads/CallNotifications.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/notify/LocalNotifications.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Makes one entry per character, allowed where it is '1', so the length of the string is also the
// length of the table: "000" gives three entries, all refused.
std::vector<DayOfWeek> Week(const std::string& allowed, const std::string& time = "19:00:00") {
    std::vector<DayOfWeek> days;
    for (char c : allowed) days.push_back({"day", c == '1', time});
    return days;
}

class CallNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ = fs::temp_directory_path() / ("karvolin-reminder-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // No scheduler: the plan is only kept, which is what these cases read.
        LocalNotifications::Configure(dir_, {}, {});
        AllLanguages::notifiTitle = {"Karvolin", "Karvolin JP"};
        AllLanguages::notifiContent = {"Come back", "戻ってきて"};
        Modules::indexLanguage = 0;
    }
    void TearDown() override {
        engine_.DestroyAll();
        LocalNotifications::Reset();
        Device::UseSystemClock();
        fs::remove_all(dir_);
    }
    // The fields are set after AddComponent, which is in time because planning waits for the first
    // frame.
    CallNotifications* Make(std::vector<DayOfWeek> days, bool loop = true) {
        auto* c = GameObject::Create("CallNotifications")->AddComponent<CallNotifications>();
        c->dayOfWeek = std::move(days);
        c->loopRemind = loop;
        return c;
    }
    // Fixes the clock before running the frame, since the plan is worked out from the time the
    // component sees in it.
    void StartAt(const std::string& clock) {
        DateTime t;
        ASSERT_TRUE(DateTime::Parse(clock, &t));
        Device::SetFixedClock(t);
        engine_.RunFrames(1, 1.0f / 60.0f);
    }

    Engine engine_;
    fs::path dir_;
};

TEST_F(CallNotificationsTest, EveryDayAllowedPlansFourDaysAheadAtTheFourthEntrysTimeOnEveryWeekDay) {
    // 2026-12-20 is a Sunday; a start at 18:00 on each day of that week.
    for (int day = 20; day <= 26; ++day) {
        Make(Week("1111111"));
        StartAt("2026-12-" + std::to_string(day) + "T18:00:00");
        const auto plan = LocalNotifications::Planned(1);
        ASSERT_TRUE(plan) << day;
        // From 18:00 to 19:00 four days later are 4 days and 1 hour. The repeat interval equals
        // the distance to the first due time.
        EXPECT_EQ(plan->repeatSeconds, 4 * 86400 + 3600) << day;
        DateTime due = DateTime::FromSeconds(plan->dueSeconds);
        EXPECT_EQ(due.day, day + 4 > 31 ? day + 4 - 31 : day + 4) << day;
        EXPECT_EQ(due.hour, 19);
        EXPECT_EQ(plan->title, "Karvolin");
        EXPECT_EQ(plan->message, "Come back");
        // Removes this day's component, so the next round's frame runs only the new one.
        engine_.DestroyAll();
    }
}

TEST_F(CallNotificationsTest, CountToDateFollowsTheWeekTable) {
    struct Case {
        const char* week;
        int x;
        int days;
    };
    const Case cases[] = {
        {"1111111", 4, 0},   // stops at once, entry 0 allowed
        {"1111111", 10, 0},  // past a week folds back
        {"0001111", 4, 3},   // stops at once (entry 3), first allowed before it is entry 3 itself: none in 0..2
        {"0000011", 4, 2},   // entries 3, 4 refused: stops at 5 with i = 1
        {"0000000", 4, 4},   // runs past the end: i = 3 at k = 7
        {"1111111", 1, 0},   // x - 1 < 1
        {"0111111", 3, 1},   // stops at once; entries 0..1: entry 1
        {"0011111", 3, 2},   // stops at once; entries 0..1 refused: x - 1
    };
    for (const Case& c : cases) {
        CallNotifications* n = Make(Week(c.week));
        // No frame runs here: the method is called directly, so the result depends on the table
        // and x alone, not on the clock.
        EXPECT_EQ(n->CountToDate(c.x), c.days) << c.week << " x=" << c.x;
    }
}

TEST_F(CallNotificationsTest, OnceWhenNotLoopingMidnightForAnUnreadableTimeAndTheLanguageOfThePlayer) {
    // Picks the second title and text of the lists filled in SetUp.
    Modules::indexLanguage = 1;
    std::vector<DayOfWeek> week = Week("1111111");
    // The fourth entry supplies the time of day, so this is the one to spoil.
    week[3].time = "7 pm";  // not a time of day: midnight
    Make(week, false);
    StartAt("2026-12-23T18:00:00");
    const auto plan = LocalNotifications::Planned(1);
    ASSERT_TRUE(plan);
    // Zero marks a reminder that does not repeat.
    EXPECT_EQ(plan->repeatSeconds, 0);
    const DateTime start{2026, 12, 23, 18, 0, 0};
    // Midnight four days on is 18 hours less than four full days after an 18:00 start: 345600 -
    // 64800 = 280800 s.
    EXPECT_EQ(plan->dueSeconds - start.ToSeconds(), 4 * 86400 - 18 * 3600);
    EXPECT_EQ(plan->message, "戻ってきて");
    EXPECT_EQ(plan->rgba, 0xff4444ffu);
    EXPECT_TRUE(fs::exists(plan->icon));
}

TEST_F(CallNotificationsTest, TimesParseTheSameInEveryLocaleAndOnlyAsClockTimes) {
    // Seconds since midnight: 7:05 is 7 * 3600 + 5 * 60 = 25500. A date in front is skipped. Text
    // that is no clock time, such as hour 24, a dot as separator or digits of another script,
    // gives 0, the same as midnight.
    const std::pair<const char*, int> cases[] = {
        {"19:00:00", 68400}, {"7:05", 25500},         {"2026-01-01T20:30:15", 73815},
        {"2026-01-01 06:00:00", 21600}, {"24:00:00", 0}, {"19.00", 0}, {"", 0}, {"١٩:٠٠", 0},
    };
    for (auto [text, seconds] : cases) EXPECT_EQ((DayOfWeek{"d", true, text}.SecondsOfDay()), seconds) << text;
}

TEST_F(CallNotificationsTest, ATableTooShortPlansNothingAndDropsTheOldPlan) {
    Make(Week("1111111"));
    StartAt("2026-12-23T18:00:00");
    ASSERT_TRUE(LocalNotifications::Planned(1));
    engine_.DestroyAll();
    // The time comes from the fourth entry, and this table has three. The plan of the first start
    // must go too, or a reminder from the old table would still come.
    Make(Week("000"));
    StartAt("2026-12-24T18:00:00");
    EXPECT_FALSE(LocalNotifications::Planned(1));
}

}  // namespace
}  // namespace kv
