/*
 * Records and logs each address asked for and, when an engine runs with a display, hands it to
 * xdg-open.
 */
#include "platform/ads/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

extern char** environ;

namespace kv {
namespace {
std::string gLast;

void Launch(const std::string& address) {
    // The argument list takes writable char pointers, hence the local copies of program name and
    // address.
    char program[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Debug::Log("Could not open the browser");
        return;
    }
    // xdg-open hands over to the browser and returns at once.
    waitpid(pid, nullptr, 0);
}
}  // namespace

void Browser::Open(const std::string& address) {
    gLast = address;
    Debug::Log("Open address " + address);
    if (Engine::Exists() && !Engine::Current().config().headless) Launch(address);
}

const std::string& Browser::lastAddress() { return gLast; }

}  // namespace kv
