/*
 * Writes a systemd service and timer pair and controls it through systemctl --user. Schedule
 * prepares the service text, checks that the user's session answers, writes both files and
 * activates the timer; if a step after that check fails, it calls Cancel. Cancel takes the .timer
 * file as the sign that a name exists. Every Systemctl call blocks until the child process ends.
 */
#include "platform/notify/UserTimer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace kv {
namespace {

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

UserTimer::Options UserTimer::DefaultOptions() {
    Options o;
    // An empty variable counts as unset. If neither helps, unitFolder stays empty: Schedule then
    // refuses and Cancel has nothing to do.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        o.unitFolder = std::filesystem::path(config) / "systemd" / "user";
    else if (const char* home = std::getenv("HOME"); home && *home)
        o.unitFolder = std::filesystem::path(home) / ".config" / "systemd" / "user";
    return o;
}

std::string UserTimer::QuoteArgument(const std::string& argument) {
    // The quotes keep an argument with spaces, or an empty one, as a single word. For example, 5%
    // of $x becomes "5%% of $$x". Line breaks are not handled here; ServiceUnit turns them away
    // first.
    std::string out = "\"";
    for (char c : argument) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '%': out += "%%"; break;  // unit specifiers
            case '$': out += "$$"; break;  // variable expansion
            default: out += c;
        }
    }
    return out + "\"";
}

std::string UserTimer::TimerUnit(const DateTime& due, long long repeatSeconds) {
    std::string unit = "[Unit]\nDescription=Karvolin reminder\n\n[Timer]\n";
    // Gives, for example, 2031-03-07 09:05:00. Without a zone systemd reads it as local time.
    unit += "OnCalendar=" + std::to_string(due.year) + "-" + TwoDigits(due.month) + "-" + TwoDigits(due.day) + " " +
            TwoDigits(due.hour) + ":" + TwoDigits(due.minute) + ":" + TwoDigits(due.second) + "\n";
    // Counted from the service's last activation, so 86400 means a day after the previous run. A
    // one-time reminder omits the line.
    if (repeatSeconds > 0) unit += "OnUnitActiveSec=" + std::to_string(repeatSeconds) + "s\n";
    // Persistent makes up for a run missed while the timer was inactive, and the accuracy lets
    // systemd fire up to a minute late. No service is named, so systemd starts the one with the
    // timer's own base name.
    unit += "Persistent=true\nAccuracySec=1min\n\n[Install]\nWantedBy=timers.target\n";
    return unit;
}

std::string UserTimer::ServiceUnit(const std::vector<std::string>& command) {
    std::string exec;
    for (const std::string& arg : command) {
        // A line break would end ExecStart and start a new directive. Empty is a clear refusal,
        // since a finished unit begins with [Unit].
        if (arg.find_first_of("\n\r") != std::string::npos) return {};
        exec += (exec.empty() ? "" : " ") + QuoteArgument(arg);
    }
    return "[Unit]\nDescription=Karvolin reminder\n\n[Service]\nType=oneshot\nExecStart=" + exec + "\n";
}

bool UserTimer::Systemctl(const std::vector<std::string>& arguments, std::string* error) const {
    std::vector<std::string> words{options_.systemctl, "--user", "--quiet"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv only points into words, so words must be complete by now and stay unchanged until the
    // spawn. The list ends with a null pointer, as posix_spawnp requires.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Its chatter stays out of the game's log; the exit code says enough.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        *error = options_.systemctl + " cannot be run";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. Waiting also reaps the child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure too. The message uses the first argument, so callers
    // must pass at least one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "systemctl --user " + arguments.front() + " failed";
        return false;
    }
    return true;
}

bool UserTimer::Schedule(const std::string& name, const DateTime& due, long long repeatSeconds,
                         const std::vector<std::string>& command, std::string* error) const {
    if (options_.unitFolder.empty()) {
        *error = "no user configuration folder";
        return false;
    }
    // Built before anything is touched, so an unusable command changes nothing on disk.
    const std::string service = ServiceUnit(command);
    if (service.empty()) {
        *error = "the reminder command cannot be written into a unit";
        return false;
    }
    // Asked first, so a machine without a user session gets no unit files it would never run.
    if (!Systemctl({"show-environment"}, error)) return false;
    std::error_code ec;
    // The error code is not checked, as a missing folder makes the first WriteFile fail.
    std::filesystem::create_directories(options_.unitFolder, ec);
    const std::filesystem::path base = options_.unitFolder / name;
    // The order matters: systemd must reload before it knows the new files, enable links the timer
    // for later sessions, and restart makes a timer that is already running take the new time. The
    // chain stops at the first failure.
    if (!WriteFile(base.string() + ".service", service, error) ||
        !WriteFile(base.string() + ".timer", TimerUnit(due, repeatSeconds), error) ||
        !Systemctl({"daemon-reload"}, error) || !Systemctl({"enable", name + ".timer"}, error) ||
        !Systemctl({"restart", name + ".timer"}, error)) {
        // A separate string, so that the clean-up does not overwrite the reason in error.
        std::string ignored;
        Cancel(name, &ignored);
        return false;
    }
    return true;
}

bool UserTimer::Cancel(const std::string& name, std::string* error) const {
    if (options_.unitFolder.empty()) return true;
    const std::filesystem::path base = options_.unitFolder / name;
    std::error_code ec;
    // Cancelling an unknown name ends here without starting a process, which is the usual case
    // when a new id is planned.
    const bool existed = std::filesystem::exists(base.string() + ".timer", ec);
    if (!existed) return true;
    std::string ignored;
    // Runs while the unit file still exists, because systemctl reads its [Install] section to find
    // the links to remove; --now stops the timer as well. The outcome is ignored, since the file
    // check below decides.
    Systemctl({"disable", "--now", name + ".timer"}, &ignored);
    std::filesystem::remove(base.string() + ".timer", ec);
    std::filesystem::remove(base.string() + ".service", ec);
    // Makes systemd drop the units whose files are gone.
    Systemctl({"daemon-reload"}, &ignored);
    if (std::filesystem::exists(base.string() + ".timer", ec)) {
        *error = "cannot remove " + base.string() + ".timer";
        return false;
    }
    return true;
}

}  // namespace kv
