/*
 * Runs the built program as a separate process against a private message bus, to check that a
 * stored reminder reaches a notification server and that each failure gives its reason. SetUp
 * starts the bus daemon and points the environment at it, which the program inherits. StartServer
 * adds a server thread that records each call in shown_, guarded by its mutex. The tests save plan
 * files, run the program and read its exit code, its error output, the recorded call or the plan
 * it wrote.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Device.h"
#include "platform/notify/ReminderPlan.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What our stand-in notification server was asked to show.
struct Shown {
    std::string app, icon, title, body;
    int calls = 0;
};

// Runs on the server thread. It reads the first five of the method's eight arguments, which are
// all the tests compare. The pointers belong to the message, so the text is copied into strings
// before returning. The reply carries an arbitrary id; without one the caller would wait until its
// call timed out.
int OnNotify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* shown = static_cast<std::pair<std::mutex, Shown>*>(userdata);
    const char *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &title, &body) < 0) return -EINVAL;
    std::lock_guard lock(shown->first);
    // The whole record is replaced, but the new count is worked out from the old one before the
    // assignment.
    shown->second = {app, icon, title, body, shown->second.calls + 1};
    return sd_bus_reply_method_return(m, "u", 7u);
}

const sd_bus_vtable kNotifications[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// A private session bus (dbus-daemon) and, on request, a notification server on it.
class NotificationBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("karvolin-bus-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // The socket lies in the test's own directory, so the user's real session bus is never
        // involved.
        address_ = "unix:path=" + (dir_ / "bus").string();
        std::string arg = "--address=" + address_;
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", arg.c_str(), nullptr};
        // argv has to end in a null pointer. The cast is needed because posix_spawnp takes
        // pointers to non-const characters, though it does not write through them.
        ASSERT_EQ(posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        // The spawn returns before the daemon listens, so this waits for its socket to appear, up
        // to 200 * 10 ms = 2 s.
        for (int i = 0; i < 200 && !fs::exists(dir_ / "bus"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(dir_ / "bus"));
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    void TearDown() override {
        // The thread has to be joined while the bus still runs, and before server_ is destroyed:
        // destroying a joinable thread ends the process. The daemon and the directory with its
        // socket follow.
        stop_ = true;
        if (server_.joinable()) server_.join();
        // Stays 0 if the daemon never started, and kill with 0 would signal the test's own process
        // group.
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        fs::remove_all(dir_);
    }
    // Returns once the server owns its name on the bus; a program started earlier could find
    // nobody to deliver to.
    void StartServer() {
        std::atomic<bool> ready = false;
        server_ = std::thread([this, &ready] {
            sd_bus* bus = nullptr;
            sd_bus_slot* slot = nullptr;
            // The connection is created, used and closed on this thread alone, because an sd_bus
            // object must not be shared between threads.
            sd_bus_new(&bus);
            sd_bus_set_address(bus, address_.c_str());
            // Makes the start include the greeting a bus daemon demands of its clients; without it
            // no name could be requested.
            sd_bus_set_bus_client(bus, 1);
            if (sd_bus_start(bus) >= 0 &&
                sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                         kNotifications, &shown_) >= 0 &&
                sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) >= 0)
                ready = true;
            else
                stop_ = true;
            while (!stop_) {
                // Handles messages until none is pending, then waits for more. The wait is given
                // in microseconds, so after at most 50 ms the loop looks at stop_ again.
                while (sd_bus_process(bus, nullptr) > 0) {
                }
                sd_bus_wait(bus, 50 * 1000);
            }
            sd_bus_slot_unref(slot);
            sd_bus_flush_close_unref(bus);
        });
        for (int i = 0; i < 200 && !ready && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(ready);
    }
    // Runs the program through the shell and returns its exit code. Its error output replaces that
    // of the previous run, so Err has to be read before the next call.
    int Karvolin(const std::string& args) {
        const std::string cmd = std::string(KARVOLIN_EXE) + " " + args + " 2>" + (dir_ / "err.txt").string();
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    std::string Err() const {
        std::ifstream in(dir_ / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string address_;
    pid_t daemon_ = 0;
    std::thread server_;
    std::atomic<bool> stop_ = false;
    std::pair<std::mutex, Shown> shown_;
};

TEST_F(NotificationBusTest, TheSchedulersJobPostsThePlanToTheSessionsNotificationServer) {
    StartServer();
    kv::ReminderPlan plan;
    plan.title = "Karvolin - Multiplayer Runner";
    plan.message = "快回来一展身手吧！";
    plan.icon = (dir_ / "data" / "app_icon.png").string();
    std::string error;
    ASSERT_TRUE(plan.Save(dir_ / "data" / "reminder-1.json", &error)) << error;

    EXPECT_EQ(Karvolin("--post-reminder " + (dir_ / "data" / "reminder-1.json").string()), 0) << Err();
    // The server thread is still running, so the record is read under the same lock it is written
    // with.
    std::lock_guard lock(shown_.first);
    EXPECT_EQ(shown_.second.calls, 1);
    EXPECT_EQ(shown_.second.app, "Karvolin");
    EXPECT_EQ(shown_.second.title, plan.title);
    EXPECT_EQ(shown_.second.body, plan.message);
    EXPECT_EQ(shown_.second.icon, plan.icon);
}

TEST_F(NotificationBusTest, NoServerOrNoPlanFailsWithItsReason) {
    kv::ReminderPlan plan;
    std::string error;
    ASSERT_TRUE(plan.Save(dir_ / "data" / "reminder-1.json", &error));
    // No StartServer here: the bus answers, but nobody owns the notification name, so the program
    // has to fail with exit code 1.
    EXPECT_EQ(Karvolin("--post-reminder " + (dir_ / "data" / "reminder-1.json").string()), 1);
    EXPECT_NE(Err().find("reminder not posted: the notification server refused"), std::string::npos) << Err();

    // This is valid JSON, but its id is text, so the refusal comes from the plan's own checks and
    // not from the JSON parser.
    std::ofstream(dir_ / "data" / "broken.json") << "{\"id\": \"one\"}";
    EXPECT_EQ(Karvolin("--post-reminder " + (dir_ / "data" / "broken.json").string()), 1);
    EXPECT_NE(Err().find("is not a reminder plan"), std::string::npos) << Err();
}

TEST_F(NotificationBusTest, EachStartOfTheGameReplacesTheOneReminderInThePlayersLanguage) {
    // Both network addresses point at the local machine, so the starts need no outside service.
    // The clock is added per run.
    const std::string start = "--headless --data-dir " + (dir_ / "data").string() +
                              " --scene LoadData --frames 3 --lang ja --services http://127.0.0.1:9 --relay 127.0.0.1:9";
    ASSERT_EQ(Karvolin(start + " --clock 2026-12-23T18:00:00"), 0) << Err();
    // The second start is a day later and past 19:30, so a plan left over from the first would
    // have another due time and interval.
    ASSERT_EQ(Karvolin(start + " --clock 2026-12-24T21:00:00"), 0) << Err();
    int plans = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
        if (entry.path().filename().string().starts_with("reminder-")) ++plans;
    EXPECT_EQ(plans, 1);
    std::string error;
    const auto plan = kv::ReminderPlan::Load(dir_ / "data" / "reminder-1.json", &error);
    ASSERT_TRUE(plan) << error;
    // From Thursday 21:00, four days ahead at the table's 19:30.
    const kv::DateTime due{2026, 12, 28, 19, 30, 0};
    EXPECT_EQ(plan->dueSeconds, due.ToSeconds());
    // 19:30 is an hour and a half, or 5400 s, earlier in the day than 21:00, so the interval falls
    // short of four full days by that much.
    EXPECT_EQ(plan->repeatSeconds, 4 * 86400 - 5400);
    EXPECT_NE(plan->message.find("戻"), std::string::npos) << plan->message;
    EXPECT_TRUE(fs::exists(plan->icon));
}

}  // namespace
