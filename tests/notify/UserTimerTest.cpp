/*
 * Checks that planned reminders become systemd user timers, with a shell script standing in for
 * systemctl. SetUp builds a private folder, writes the script and fixes the clock, so due times
 * can be worked out by hand. Two tests drive LocalNotifications and compare the files it leaves
 * and the recorded command lines; the other checks the unit texts directly. Notifications and
 * clock are process-wide state, which TearDown puts back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/notify/UserTimer.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing calls.txt looks the same as
// no calls made.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stand-in for systemctl that writes each call's words as one line and exits as told.
class UserTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        // The process id keeps parallel test processes apart, but tests in one process share the
        // path, so leftovers are removed first.
        dir_ = fs::temp_directory_path() / ("karvolin-timer-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        Systemctl(0);
        DateTime start;
        DateTime::Parse("2026-12-23T18:00:00", &start);
        Device::SetFixedClock(start);
    }
    void TearDown() override {
        LocalNotifications::Reset();
        Device::UseSystemClock();
        fs::remove_all(dir_);
    }
    void Systemctl(int exitCode) {
        const fs::path fake = dir_ / "systemctl";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before chmod adds the execute bit. Calling this again replaces the script but keeps
        // earlier recorded calls.
        std::ofstream(fake) << "#!/bin/sh\necho \"$*\" >> '" << (dir_ / "calls.txt").string() << "'\nexit " << exitCode
                            << "\n";
        ::chmod(fake.c_str(), 0755);
    }
    // SetUp does not create the units folder, so its absence can later prove that no unit was
    // written.
    UserTimer::Options Options() const { return {dir_ / "units", (dir_ / "systemctl").string()}; }
    std::string Calls() const { return Read(dir_ / "calls.txt"); }

    fs::path dir_;
};

TEST_F(UserTimerTest, UnitsCarryTheTimeTheRepeatAndAQuotedCommand) {
    const DateTime due{2026, 12, 27, 19, 30, 0};
    EXPECT_EQ(UserTimer::TimerUnit(due, 0).find("OnUnitActiveSec"), std::string::npos);
    const std::string timer = UserTimer::TimerUnit(due, 351000);
    EXPECT_NE(timer.find("OnCalendar=2026-12-27 19:30:00\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("OnUnitActiveSec=351000s\n"), std::string::npos);
    EXPECT_NE(timer.find("Persistent=true\n"), std::string::npos);

    // systemd expands % and $ in ExecStart, so both are doubled, while quotes and backslashes get
    // a backslash: 50%$HOME becomes 50%%$$HOME.
    const std::string service = UserTimer::ServiceUnit({"/opt/my games/karvolin", "--post-reminder", "/d/50%$HOME\"x\\.json"});
    EXPECT_NE(service.find(R"(ExecStart="/opt/my games/karvolin" "--post-reminder" "/d/50%%$$HOME\"x\\.json")"),
              std::string::npos)
        << service;
    // A line break inside an argument would start a new directive in the unit, so the whole unit
    // is refused with an empty text.
    EXPECT_EQ(UserTimer::ServiceUnit({"/bin/karvolin", "a\nExecStart=/bin/rm"}), "");
}

TEST_F(UserTimerTest, PlanningArmsTheTimerAndCancellingDisarmsAndRemovesIt) {
    LocalNotifications::Configure(dir_ / "data", {"/usr/games/karvolin", "--post-reminder"}, Options());
    // 351000 seconds are 97.5 hours, so from the fixed 2026-12-23 18:00 the reminder falls on
    // 2026-12-27 at 19:30.
    LocalNotifications::SendRepeating(1, 351000, 351000, "Karvolin", "Come back", {});
    EXPECT_TRUE(LocalNotifications::Scheduled(1));
    const fs::path timer = dir_ / "units" / "karvolin-reminder-1.timer";
    ASSERT_TRUE(fs::exists(timer));
    EXPECT_NE(Read(timer).find("OnCalendar=2026-12-27 19:30:00"), std::string::npos);
    EXPECT_NE(Read(dir_ / "units" / "karvolin-reminder-1.service")
                  .find("\"--post-reminder\" \"" + (dir_ / "data" / "reminder-1.json").string() + "\""),
              std::string::npos);
    EXPECT_EQ(Calls(),
              "--user --quiet show-environment\n--user --quiet daemon-reload\n"
              "--user --quiet enable karvolin-reminder-1.timer\n--user --quiet restart karvolin-reminder-1.timer\n");

    // Dropping the record leaves only the calls made by Cancel to compare.
    fs::remove(dir_ / "calls.txt");
    LocalNotifications::Cancel(1);
    EXPECT_FALSE(LocalNotifications::Scheduled(1));
    EXPECT_FALSE(fs::exists(timer));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "reminder-1.json"));
    EXPECT_EQ(Calls(), "--user --quiet disable --now karvolin-reminder-1.timer\n--user --quiet daemon-reload\n");
}

TEST_F(UserTimerTest, WithoutASessionSchedulerThePlanIsKeptWithOneLineAndNoUnits) {
    // From here each systemctl call fails, the first probe included.
    Systemctl(1);
    LocalNotifications::Configure(dir_ / "data", {"/usr/games/karvolin", "--post-reminder"}, Options());
    LocalNotifications::SendOnce(1, 60, "Karvolin", "Come back", {});
    EXPECT_FALSE(LocalNotifications::Scheduled(1));
    EXPECT_FALSE(fs::exists(dir_ / "units"));
    const auto plan = LocalNotifications::Planned(1);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->message, "Come back");
    int lines = 0;
    for (const std::string& line : Debug::Lines())
        if (line.find("not scheduled") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace kv
