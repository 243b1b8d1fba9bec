#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Device.h"

namespace kv {

// Runs a command at a calendar time through the user's session scheduler: a timer and a service
// unit in the user's systemd folder, armed with `systemctl --user`. It outlives the game and a
// reboot (the timer is persistent), so the command runs while the game is closed.
class UserTimer {
public:
    struct Options {
        std::filesystem::path unitFolder;  // where the unit files go
        std::string systemctl = "systemctl";
    };
    // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
    static Options DefaultOptions();

    explicit UserTimer(Options options) : options_(std::move(options)) {}

    // Arms `name`.timer to run `command` at `due` (local time), then every `repeatSeconds` when
    // that is above 0. False with a reason when no session scheduler answers; nothing is left then.
    bool Schedule(const std::string& name, const DateTime& due, long long repeatSeconds,
                  const std::vector<std::string>& command, std::string* error) const;
    // Disarms and removes `name`; true when nothing of it is left (also when it never existed).
    bool Cancel(const std::string& name, std::string* error) const;

    static std::string TimerUnit(const DateTime& due, long long repeatSeconds);
    // Empty when an argument cannot be written into a unit file (a line break in it).
    static std::string ServiceUnit(const std::vector<std::string>& command);
    // One ExecStart word: quoted, with the unit file's own specials escaped.
    static std::string QuoteArgument(const std::string& argument);

private:
    bool Systemctl(const std::vector<std::string>& arguments, std::string* error) const;

    Options options_;
};

}  // namespace kv
