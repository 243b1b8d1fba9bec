#pragma once
#include <string>

namespace kv {

// A plain message box for a game that cannot start (or cannot save), so a player who launched it from a desktop
// and sees no terminal still learns why. Waits until the player closes it.
class ErrorBox {
public:
    // False when no desktop can show one (then only the standard error has the message).
    static bool Show(const std::string& title, const std::string& text);
    // The same box as a warning: the game goes on once it is closed.
    static bool Warn(const std::string& title, const std::string& text);
};

}  // namespace kv
